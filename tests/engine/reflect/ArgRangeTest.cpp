// Arguments of operations called by name are checked against the parameter, never wrapped: when a scene
// loads (event bindings) and when an input line or a UI event calls.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Event.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// Follows a value to an operation's parameter by three routes: Arg::ConvertTo called directly,
// input lines fed to a Harness, and event bindings in scene JSON. Probe appends text to calls
// whenever TakeInt, TakeFloat or Nothing runs, so a test sees both which calls went through and
// what value arrived. RegisterProbe is handed to the Harness constructor, before any scene that
// names the Probe type is loaded. Refusals are then read from the reason string, the log or the
// list of load errors.
class Probe : public Component {
public:
    Event onPoke;
    std::vector<std::string> calls;
    void TakeInt(int n) { calls.push_back("int " + std::to_string(n)); }
    void TakeFloat(float f) { calls.push_back("float " + FormatGeneral(f)); }
    void Nothing() { calls.push_back("nothing"); }
    // 2.5 fits a float parameter but not an int one, so a single Invoke can show an accepted and a
    // refused call side by side.
    void Poke() { onPoke.Invoke(Arg::Float(2.5f)); }
};

// These strings are the names that the scene JSON, the input lines and the expected messages use,
// so renaming one here means changing those texts too.
void RegisterProbe(TypeRegistry& r) {
    r.Add<Probe>("Probe")
        .Field("onPoke", &Probe::onPoke)
        .Op("TakeInt", &Probe::TakeInt)
        .Op("TakeFloat", &Probe::TakeFloat)
        .Op("Nothing", &Probe::Nothing)
        .Op("Poke", &Probe::Poke);
}

TEST(ArgRange, ConversionsRefuseWhatDoesNotFitTheParameter) {
    struct Case {
        Arg in;
        ArgKind to;
        bool ok;
        std::string out;  // the converted value as text
        std::string why;  // the reason given when refused
    };
    // 4294967301 is 2^32 + 5, which would turn into 5 if cut to 32 bits. As a float it is accepted
    // and rounds to 4294967296, because floats just above 2^32 are 512 apart: a float target
    // refuses on range, not on lost digits. -2147483648 is exactly the lowest int and fits, while
    // +2147483648 is one too many.
    const Case cases[] = {
        {Arg::Float(7), ArgKind::Int, true, "7", ""},
        {Arg::Float(2.5f), ArgKind::Int, false, "", "2.5 is not a whole number"},
        {Arg::Float(2147483648.0f), ArgKind::Int, false, "", "2147483648 is outside the range of int, -2147483648 to 2147483647"},
        {Arg::Float(-2147483648.0f), ArgKind::Int, true, "-2147483648", ""},
        {Arg::Float(3e38f), ArgKind::Int, false, "", "is outside the range of int"},
        {Arg::String("2147483647"), ArgKind::Int, true, "2147483647", ""},
        {Arg::String("2147483648"), ArgKind::Int, false, "", "2147483648 is outside the range of int, -2147483648 to 2147483647"},
        {Arg::String("4294967301"), ArgKind::Int, false, "", "4294967301 is outside the range of int"},
        {Arg::String("1e300"), ArgKind::Int, false, "", "1e300 is outside the range of int"},
        {Arg::String("1e3"), ArgKind::Int, true, "1000", ""},
        {Arg::String("1e300"), ArgKind::Float, false, "", "1e300 is outside the range of float"},
        {Arg::String("4294967301"), ArgKind::Float, true, "4294967296", ""},
        {Arg::String("many"), ArgKind::Int, false, "", ""},
        {Arg::Int(INT_MIN), ArgKind::Float, true, "-2147483648", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.ToString() + " to " + ArgKindName(c.to));
        Arg out;
        std::string why;
        // Stops the test on a wrong verdict, since neither out nor why would then hold what the
        // checks below compare.
        ASSERT_EQ(c.in.ConvertTo(c.to, out, &why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(out.ToString(), c.out);
        } else {
            // Looks for a part of the reason, so a row may leave out the number or the limits. An
            // empty expectation is found in any text, which means the "many" row checks only that
            // the conversion is refused.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(ArgRange, RealsReadAsWholeNumbersStopAtTheEndsOfTheRange) {
    // Reading a real this way drops the fraction towards zero, so -2.7 gives -2 and not -3,
    // whereas ConvertTo refuses 2.5 for an int.
    EXPECT_EQ(Value(2.7).AsInt(), 2);
    EXPECT_EQ(Value(-2.7).AsInt(), -2);
    // A plain C++ cast of a double beyond the 64-bit range is undefined, so the result has to be
    // pinned to the nearest end. NaN has no nearest end and reads as 0.
    EXPECT_EQ(Value(1e300).AsInt(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).AsInt(), INT64_MIN);
    EXPECT_EQ(Value(std::nan("")).AsInt(), 0);
}

TEST(ArgRange, InputLinesOutsideTheParameterAreRefusedWithAMessageAndCallNothing) {
    test::Harness h(RegisterProbe);
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "P", "components": [{"type": "Probe"}]}]})"));
    // The five refused lines come before the two good ones, so the good calls also prove that a
    // refusal does not stop the lines after it.
    h.Input("0 call P Probe.TakeInt 2147483648\n"
            "0 call P Probe.TakeInt 4294967301\n"
            "0 call P Probe.TakeInt 1e300\n"
            "0 call P Probe.TakeInt 2.5\n"
            "0 call P Probe.TakeFloat 1e300\n"
            "0 call P Probe.TakeInt 7\n"
            "0 call P Probe.TakeFloat 4294967301\n");
    h.Frame();
    // Comparing the whole list shows that no refused line reached the probe, not even with an
    // altered value.
    EXPECT_EQ(h.Get<Probe>("P")->calls, (std::vector<std::string>{"int 7", "float 4294967296"}));
    // Lines are counted from 1 and the number is quoted as it was typed: 1e300 here, but 1e+300 in
    // the scene errors below, where JSON has already read it as a number.
    const char* refusals[] = {
        "input line 1: operation 'TakeInt' takes int; 2147483648 is outside the range of int, -2147483648 to 2147483647",
        "input line 2: operation 'TakeInt' takes int; 4294967301 is outside the range of int, -2147483648 to 2147483647",
        "input line 3: operation 'TakeInt' takes int; 1e300 is outside the range of int, -2147483648 to 2147483647",
        "input line 4: operation 'TakeInt' takes int; 2.5 is not a whole number",
        "input line 5: operation 'TakeFloat' takes float; 1e300 is outside the range of float",
    };
    for (const char* line : refusals) EXPECT_TRUE(h.log().Contains(line)) << line;
}

TEST(ArgRange, EventArgumentsAreCheckedAgainstTheOperationWhenTheSceneLoads) {
    struct Case {
        const char* binding;
        const char* message;  // empty: loads
    };
    // A string or a bool is refused for its type, before any question of range. 3.0 counts as
    // whole and loads for an int. The last row gives no argument, so there is no value to check at
    // load time.
    const Case cases[] = {
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": 4294967301})",
         "Probe.TakeInt takes int; 4294967301 is outside the range of int, -2147483648 to 2147483647"},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": 1e300})", "Probe.TakeInt takes int; 1e+300 is outside the range of int"},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": 2.5})", "Probe.TakeInt takes int; 2.5 is not a whole number"},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": "many"})", "Probe.TakeInt takes int, not string"},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": true})", "Probe.TakeInt takes int, not bool"},
        {R"({"target": "@P", "call": "Probe.TakeFloat", "arg": 1e300})", "Probe.TakeFloat takes float; 1e+300 is outside the range of float"},
        {R"({"target": "@P", "call": "Probe.Nothing", "arg": 1})", "Probe.Nothing takes no argument"},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": 2147483647})", ""},
        {R"({"target": "@P", "call": "Probe.TakeInt", "arg": 3.0})", ""},
        {R"({"target": "@P", "call": "Probe.TakeFloat", "arg": 4294967301})", ""},
        {R"({"target": "@P", "call": "Probe.TakeInt"})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        test::Harness h(RegisterProbe);
        // The binding becomes the only element of onPoke, which is why the expected pointer ends
        // in onPoke/0/arg.
        std::string scene = std::string(R"({"entities": [{"name": "P", "components": [{"type": "Probe", "fields": {"onPoke": [)") +
                            c.binding + "]}}]}]}";
        if (*c.message == 0) {
            EXPECT_TRUE(h.LoadText(scene));
            continue;
        }
        auto errors = h.LoadTextErrors(scene);
        ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
        EXPECT_EQ(errors[0].pointer, "/entities/0/components/0/fields/onPoke/0/arg");
        // Compares only the start of the message, so a row may end before the limits are listed.
        // If the real message is shorter than expected, substr returns all of it and the
        // comparison fails.
        EXPECT_EQ(errors[0].message.substr(0, std::string(c.message).size()), c.message) << errors[0].message;
    }
}

TEST(ArgRange, AnEventsOwnValueThatDoesNotFitIsRefusedWhenItCalls) {
    test::Harness h(RegisterProbe);
    // Neither binding has an "arg", so the scene loads although the value that Poke sends will not
    // fit TakeInt.
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "P", "components": [{"type": "Probe", "fields": {"onPoke": [
        {"target": "@P", "call": "Probe.TakeInt"}, {"target": "@P", "call": "Probe.TakeFloat"}]}}]}]})"));
    h.Input("0 call P Probe.Poke\n");
    h.Frame();
    // TakeInt is bound first and refused, yet TakeFloat still runs: one failed binding does not
    // end the event.
    EXPECT_EQ(h.Get<Probe>("P")->calls, (std::vector<std::string>{"float 2.5"}));
    EXPECT_TRUE(h.log().Contains("event call Probe.TakeInt failed: operation 'TakeInt' takes int; 2.5 is not a whole number"));
}

}  // namespace
}  // namespace engine
