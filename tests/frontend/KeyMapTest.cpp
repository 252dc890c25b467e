// The desktop keys a player presses, as the game reads them: the text field's editing keys among them,
// with Backspace and Delete repeating while held as in any text field, and the walking keys going down
// once.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <GLFW/glfw3.h>

#include "frontend/KeyMap.hpp"

namespace {

TEST(KeyMap, TheEditingKeysReachTheGameAndOnlyTheDeletingOnesRepeat) {
    using engine::Key;
    struct Case {
        int glfwKey;
        Key key;
        bool repeats;
    };
    const Case cases[] = {{GLFW_KEY_BACKSPACE, Key::Backspace, true}, {GLFW_KEY_DELETE, Key::Delete, true},
                          {GLFW_KEY_HOME, Key::Home, false},          {GLFW_KEY_END, Key::End, false},
                          {GLFW_KEY_LEFT, Key::Left, false},          {GLFW_KEY_RIGHT, Key::Right, false},
                          {GLFW_KEY_ENTER, Key::Enter, false},        {GLFW_KEY_SPACE, Key::Space, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.key));
        Key mapped = Key::Count;
        ASSERT_TRUE(frontend::MapKey(c.glfwKey, mapped));
        EXPECT_EQ(mapped, c.key);
        EXPECT_EQ(frontend::RepeatsWhileHeld(mapped), c.repeats);
    }
    Key unused;
    EXPECT_FALSE(frontend::MapKey(GLFW_KEY_Q, unused));
}

}  // namespace

#endif
