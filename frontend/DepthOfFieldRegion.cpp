#include "frontend/DepthOfFieldRegion.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/DepthOfFieldLens.hpp"

namespace frontend {

namespace {

constexpr int kTile = 8;  // pixels a side of the cells the view is followed in

// A quad on the view's pixels: its four corners, and whether all of them lie in front of the camera.
struct OnScreen {
    bool inFront = true;
    std::array<float, 4> x{}, y{};
};

OnScreen Project(const std::array<float, 16>& m, const DrawQuad& q, int width, int height) {
    OnScreen out;
    for (std::size_t k = 0; k < 4; ++k) {
        const engine::Vector3& c = q.corners[k];
        float cx = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
        float cy = m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13];
        float cw = m[3] * c.x + m[7] * c.y + m[11] * c.z + m[15];
        if (!(cw > 1e-6f)) {
            out.inFront = false;
            return out;
        }
        out.x[k] = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
        out.y[k] = (cy / cw * 0.5f + 0.5f) * static_cast<float>(height);
    }
    return out;
}

// Corners bottom left, bottom right, top right, top left: a rectangle square to the screen, as a
// sprite facing an unturned camera is.
bool SquareToScreen(const OnScreen& s) {
    constexpr float kSlack = 0.01f;
    return std::fabs(s.y[0] - s.y[1]) < kSlack && std::fabs(s.y[2] - s.y[3]) < kSlack &&
           std::fabs(s.x[0] - s.x[3]) < kSlack && std::fabs(s.x[1] - s.x[2]) < kSlack;
}

// The cells of the view with what each may hold in the focus picture.
class Cells {
public:
    Cells(int width, int height)
        : width_(width), height_(height), cols_((width + kTile - 1) / kTile), rows_((height + kTile - 1) / kTile),
          far_(static_cast<std::size_t>(cols_ * rows_), 1), touched_(far_.size(), 0), detail_(far_.size(), 0) {}

    // Cells that a box of pixels [x0, x1) x [y0, y1) reaches, as a range of columns and rows.
    struct Span {
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        bool empty() const { return c0 >= c1 || r0 >= r1; }
    };
    Span Reach(float x0, float x1, float y0, float y1) const {
        auto col = [&](float x) { return std::clamp(static_cast<int>(std::floor(x / kTile)), 0, cols_); };
        auto row = [&](float y) { return std::clamp(static_cast<int>(std::floor(y / kTile)), 0, rows_); };
        if (x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(width_) || y0 >= static_cast<float>(height_)) return {};
        return {col(x0), std::min(col(x1) + 1, cols_), row(y0), std::min(row(y1) + 1, rows_)};
    }
    Span All() const { return {0, cols_, 0, rows_}; }

    bool AnyTouched(Span s) const {
        for (int r = s.r0; r < s.r1; ++r)
            for (int c = s.c0; c < s.c1; ++c)
                if (touched_[Index(c, r)]) return true;
        return false;
    }
    void Mark(Span s, bool far, bool touched) {
        for (int r = s.r0; r < s.r1; ++r)
            for (int c = s.c0; c < s.c1; ++c) {
                far_[Index(c, r)] |= far;
                touched_[Index(c, r)] |= touched;
            }
    }
    // Cells wholly inside the pixels [x0, x1] x [y0, y1] hold a near amount from now on.
    void Cover(Span s, float x0, float x1, float y0, float y1) {
        ForCellsOf(s, [&](int c, int r) {
            if (Inside(c, r, x0, x1, y0, y1)) far_[Index(c, r)] = 0;
        });
    }
    // The sharp view may show detail in the cells of `s` but those wholly inside [x0, x1] x [y0, y1].
    void Detail(Span s, float x0, float x1, float y0, float y1) {
        ForCellsOf(s, [&](int c, int r) {
            if (!Inside(c, r, x0, x1, y0, y1)) detail_[Index(c, r)] = 1;
        });
    }
    void Detail(Span s) { Detail(s, 0, -1, 0, -1); }

    // Boxes of whole cells, none overlapping another, outside which the composite changes nothing: the
    // cells that may blur (with `smoothUnchanged` only those of them with detail in them or beside
    // them) and every cell beside one of those, which the composite's filters reach from it. Each row's
    // runs of cells, joined with the same run in the row below.
    std::vector<PixelBox> Laid(bool smoothUnchanged) const {
        std::vector<unsigned char> changes(far_.size(), 0), laid(far_.size(), 0);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) changes[Index(c, r)] = Changes(c, r, smoothUnchanged);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                laid[Index(c, r)] = AnyAround(changes, c, r);
        std::vector<PixelBox> boxes;
        std::vector<std::size_t> open;  // boxes that reach the row before, by their index
        for (int r = 0; r < rows_; ++r) {
            std::vector<std::size_t> next;
            for (int c = 0; c < cols_;) {
                if (!laid[Index(c, r)]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < cols_ && laid[Index(end, r)]) ++end;
                const PixelBox run = Pixels(c, end, r);
                auto same = std::find_if(open.begin(), open.end(), [&](std::size_t b) {
                    return boxes[b].x == run.x && boxes[b].width == run.width;
                });
                if (same != open.end()) {
                    boxes[*same].height += run.height;
                    next.push_back(*same);
                } else {
                    next.push_back(boxes.size());
                    boxes.push_back(run);
                }
                c = end;
            }
            open = std::move(next);
        }
        return boxes;
    }

private:
    std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r * cols_ + c); }
    template <class F>
    static void ForCellsOf(Span s, F&& f) {
        for (int r = s.r0; r < s.r1; ++r)
            for (int c = s.c0; c < s.c1; ++c) f(c, r);
    }
    bool Inside(int c, int r, float x0, float x1, float y0, float y1) const {
        float cx0 = static_cast<float>(c * kTile), cx1 = static_cast<float>(std::min((c + 1) * kTile, width_));
        float cy0 = static_cast<float>(r * kTile), cy1 = static_cast<float>(std::min((r + 1) * kTile, height_));
        return cx0 >= x0 && cx1 <= x1 && cy0 >= y0 && cy1 <= y1;
    }
    // Whether a cell of `flags` is set in the 3 x 3 cells around (c, r).
    bool AnyAround(const std::vector<unsigned char>& flags, int c, int r) const {
        bool any = false;
        ForCellsOf({std::max(c - 1, 0), std::min(c + 2, cols_), std::max(r - 1, 0), std::min(r + 2, rows_)},
                   [&](int cc, int rr) { any = any || flags[Index(cc, rr)]; });
        return any;
    }
    bool Changes(int c, int r, bool smoothUnchanged) const {
        return far_[Index(c, r)] && (!smoothUnchanged || AnyAround(detail_, c, r));
    }
    PixelBox Pixels(int c0, int c1, int r) const {
        int x1 = std::min(c1 * kTile, width_), y1 = std::min((r + 1) * kTile, height_);
        return {c0 * kTile, r * kTile, x1 - c0 * kTile, y1 - r * kTile};
    }
    int width_, height_, cols_, rows_;
    // far: may hold an amount that blurs; touched: may hold one under 1; detail: the sharp view may
    // differ there from its own 2 x 2 average by more than a gentle gradient does.
    std::vector<unsigned char> far_, touched_, detail_;
};

// Gradients of at most a level a pixel count as smooth: the composite's filters, reaching three pixels,
// then stay within four levels of the sharp view (one for the 8-bit pictures between).
constexpr float kSmoothLevelsPerPixel = 1.0f;
constexpr float kSmoothDifference = 3 * kSmoothLevelsPerPixel + 1;

// Levels a pixel of the colour's change from `from` to `to` over `pixels`.
float LevelsPerPixel(const engine::Color& from, const engine::Color& to, float pixels) {
    float most = std::max({std::fabs(to.r - from.r), std::fabs(to.g - from.g), std::fabs(to.b - from.b)});
    return most > 0 ? most * 255.0f / std::max(pixels, 1e-3f) : 0.0f;
}

// What the sharp view's drawing of `q` leaves in the cells, for the smooth test.
void NoteDetail(Cells& cells, const DrawQuad& q, const OnScreen& s, Cells::Span span, float x0, float x1, float y0, float y1) {
    const bool plain = q.texture.empty() && s.inFront && SquareToScreen(s) &&
                       (!q.topColor || LevelsPerPixel(q.color, *q.topColor, y1 - y0) <= kSmoothLevelsPerPixel);
    // A plain quad is smooth inside; its edges, and every picture, may show detail.
    if (plain) cells.Detail(span, x0 + 3, x1 - 3, y0 + 3, y1 - 3);
    else cells.Detail(span);
}

PixelBox Around(PixelBox a, PixelBox b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

float LargestCover(float maxRadius) {
    // The composite's smoothstep from half a pixel to a pixel and a half.
    float t = std::clamp(maxRadius - 0.5f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float UnblurredAmount(float maxRadius) {
    // The composite starts at half a pixel of radius; the 8-bit picture may round an amount up by half a
    // level, which the margin of a whole level covers.
    return maxRadius > 0 ? 0.5f / maxRadius - 1.0f / 255.0f : 1.0f;
}

DepthOfFieldRegion FindBlurRegion(const DrawView& view, int width, int height,
                                  const std::function<float(const std::string&)>& minAlpha) {
    DepthOfFieldRegion out;
    const DepthOfFieldSettings& dof = view.depthOfField;
    const float unblurred = UnblurredAmount(dof.maxRadius);
    if (width <= 0 || height <= 0 || !(unblurred < 1.0f)) return out;
    const auto mvp = ViewProjection(view.camera, static_cast<float>(width) / static_cast<float>(height));
    Cells cells(width, height);
    if (view.sky && LevelsPerPixel(view.sky->under, view.sky->top, static_cast<float>(height)) > kSmoothLevelsPerPixel)
        cells.Detail(cells.All());
    for (std::size_t i : BackToFront(view)) {
        const DrawQuad& q = view.quads[i];
        if (!(q.color.a > 0) && !(q.topColor && q.topColor->a > 0)) continue;  // draws nothing at all
        const OnScreen s = Project(mvp, q, width, height);
        Cells::Span span = cells.All();
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (s.inFront) {
            x0 = *std::min_element(s.x.begin(), s.x.end()), x1 = *std::max_element(s.x.begin(), s.x.end());
            y0 = *std::min_element(s.y.begin(), s.y.end()), y1 = *std::max_element(s.y.begin(), s.y.end());
            span = cells.Reach(x0 - 1, x1 + 1, y0 - 1, y1 + 1);
            if (span.empty()) continue;  // off the view: it draws nothing
        }
        NoteDetail(cells, q, s, span, x0, x1, y0, y1);
        if (q.color.a < 0.5f) continue;  // too faint for the focus picture, whatever its texture
        float least = 1, most = 0;
        for (const engine::Vector3& c : q.corners) {
            float amount = FocusBlur(dof, ViewDepth(view.camera, c));
            least = std::min(least, amount), most = std::max(most, amount);
        }
        if (least >= 1.0f) {
            // The far background's own amount: over nothing but the background it changes nothing.
            if (!cells.AnyTouched(span)) continue;
            cells.Mark(span, true, false);
        } else if (most > unblurred) {
            cells.Mark(span, true, true);
        } else {
            cells.Mark(span, false, true);
            if (s.inFront && SquareToScreen(s) && minAlpha(q.texture) * q.color.a >= 0.51f)
                cells.Cover(span, x0 + 1, x1 - 1, y0 + 1, y1 - 1);
        }
        out.focusQuads.push_back(i);
    }
    out.laid = cells.Laid(LargestCover(dof.maxRadius) * kSmoothDifference < 0.5f);
    for (const PixelBox& b : out.laid) out.blurs = out.blurs.empty() ? b : Around(out.blurs, b);
    return out;
}

}  // namespace frontend
