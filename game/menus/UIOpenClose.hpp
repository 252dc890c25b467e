// A pop-up panel that opens and closes behind a dimming layer. These are the members the visiting bird
// uses: the class-wide busy flag, up while any pop-up is moving, during which PanelFadeIn does nothing.
// The bird calls PanelFadeIn by its registered name, as the panel's buttons do.
#pragma once

#include "engine/scene/Component.hpp"

namespace game {

class UIOpenClose : public engine::Component {
public:
    static inline bool UIMovingNow = false;
};

}  // namespace game
