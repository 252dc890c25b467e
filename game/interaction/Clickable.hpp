// What a tappable scene object offers to tap dispatch: one operation, run when the player taps it.
#pragma once

namespace game {

class Clickable {
public:
    virtual ~Clickable() = default;
    virtual void Clicked() = 0;
};

}  // namespace game
