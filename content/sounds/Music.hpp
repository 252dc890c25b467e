// Small pieces of music: notes on a beat grid, played by a handful of soft instruments into a buffer.
// A piece's length in beats and the take's length in seconds set the tempo together.
#pragma once

#include <vector>

#include "Synth.hpp"

namespace soundgen {

enum class Instrument { Pluck, MusicBox, Pad, Bass, Marimba, Flute };

struct Note {
    float beat;      // start, in beats from the piece's start
    float length;    // in beats; how long the note is held (plucked ones ring on past it)
    int midi;        // pitch
    float velocity;  // 0..1
    Instrument instrument;
};

struct Chord {
    int root;                // midi note of the bass
    std::vector<int> tones;  // midi notes of the voicing, low to high
};

struct Piece {
    float beats = 0;  // the whole loop
    std::vector<Note> notes;
};

// Adds a melody over `chords` (one per bar): a seeded walk through `scale` (midi notes, low to high)
// that lands on a chord tone on strong beats and returns home on the last bar so the loop closes.
void AddMelody(Piece& piece, Rng& rng, const std::vector<Chord>& chords, const std::vector<int>& scale,
               int beatsPerBar, float step, float density, Instrument instrument, float velocity);

// Plays every note into `buf`, stretched so that piece.beats fills the whole buffer.
void RenderPiece(const Piece& piece, Buffer& buf);

// A soft room: a few feedback delays, wrapped around the loop like everything else.
void AddRoom(Buffer& buf, float wet);

}  // namespace soundgen
