// Number text must read back exactly what it wrote, for every float and double, whatever the player's
// locale: saves, scenes and dumps depend on it. Each check runs under the C locale and under a German
// (decimal comma) and a Japanese locale, which scripts/install-deps generates.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "engine/reflect/Json.hpp"
#include "engine/reflect/NumberText.hpp"

namespace engine {
namespace {

// Switches the C and the C++ global locale for one test and puts both back however the test ends.
class LocaleScope {
public:
    // The C++ locale is saved in the initialiser list, before anything below changes it.
    explicit LocaleScope(const char* name) : savedCpp_(std::locale()) {
        // With a null name setlocale only reports the current setting. The text is copied because
        // a later setlocale call may overwrite the returned buffer.
        if (const char* current = std::setlocale(LC_ALL, nullptr)) savedC_ = current;
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
        // std::locale throws for a name the system does not know, so it is built only after
        // setlocale has accepted that name.
        if (ok_) std::locale::global(std::locale(name));
    }
    ~LocaleScope() {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
    }
    // A copy would put the saved locales back a second time, possibly in the middle of another
    // test.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool ok() const { return ok_; }

private:
    std::string savedC_ = "C";
    std::locale savedCpp_;
    bool ok_ = false;
};

class NumberTextInLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        scope_ = std::make_unique<LocaleScope>(GetParam());
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so a
        // missing locale shows up as a failure and not as a pass under the wrong locale.
        ASSERT_TRUE(scope_->ok()) << "locale " << GetParam() << " is not installed; run scripts/install-deps";
    }
    // Destroying the scope puts the locales back before the next test starts.
    void TearDown() override { scope_.reset(); }

private:
    std::unique_ptr<LocaleScope> scope_;
};

// memcpy reads the bit pattern without breaking the aliasing rules, as a pointer cast would.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Zero is written without its sign ("0", what a label shows), so -0 comes back as +0.
template <class F>
bool SameValue(F a, F b) {
    // a == 0 holds for both zeros, so either sign is accepted there. Other values must match bit
    // for bit, so even a neighbouring double counts as a fault.
    return a == 0 ? b == 0 : Bits(a) == Bits(b);
}

::testing::AssertionResult RoundTrips(double d) {
    std::string text = FormatGeneral(d);
    double back = 0;
    if (!ParseDouble(text, back)) return ::testing::AssertionFailure() << "'" << text << "' did not read back";
    // Hexfloat output shows the exact bits, so two values that differ only in the last place can
    // be told apart in the message.
    if (!SameValue(d, back))
        return ::testing::AssertionFailure() << std::hexfloat << d << " wrote '" << text << "', read back " << back;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RoundTrips(float f) {
    // Uses the float overload and ParseFloat throughout, since going through double would test
    // different text and a different rounding.
    std::string text = FormatGeneral(f);
    float back = 0;
    if (!ParseFloat(text, back)) return ::testing::AssertionFailure() << "'" << text << "' did not read back";
    if (!SameValue(f, back))
        return ::testing::AssertionFailure() << std::hexfloat << f << " wrote '" << text << "', read back " << back;
    return ::testing::AssertionSuccess();
}

TEST_P(NumberTextInLocale, HardDoublesReadBackExactly) {
    using L = std::numeric_limits<double>;
    // Each literal is first rounded to a double by the compiler, and that double is what must come
    // back: 9007199254740993 is 2^53 + 1, which no double holds, so it stands for 2^53 here.
    const double cases[] = {
        0.0, -0.0, 0.5, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 37.9, 100, -1, 1e15, 1e15 - 1, 1e15 + 0.5, 1e16, 1e22,
        1e23, 9007199254740992.0, 9007199254740993.0, 123456789012345680.0, 0.30000000000000004,
        L::min(), L::max(), L::denorm_min(), -L::denorm_min(), L::epsilon(), 1 + L::epsilon(),
        2.2250738585072011e-308,  // the largest subnormal, which once hung strtod implementations
        2.2250738585072014e-308, 4.9406564584124654e-324, 1.7976931348623157e308, 8.98846567431158e307,
        5e-324, 1e-300, 1e300, 7.0e-10, 1.448997445238699, 0.9999999999999999, 5.551115123125783e-17,
        3.0517578125e-05, 6.103515625e-05, 1.2345678901234567e-7, 9.999999999999999e22, 2.4703282292062328e-324};
    for (double d : cases) EXPECT_TRUE(RoundTrips(d));
}

TEST_P(NumberTextInLocale, HardFloatsReadBackExactly) {
    using L = std::numeric_limits<float>;
    // From 16777216, which is 2^24, floats are 2 apart, so 16777218 is its direct neighbour and a
    // single wrong digit would merge the two.
    const float cases[] = {0.0f, -0.0f, 0.5f, 0.1f, 37.9f, 100.0f, 1e15f, 16777216.0f, 16777218.0f, 3.4028235e38f,
                           L::min(), L::max(), L::denorm_min(), L::epsilon(), 1.17549421e-38f, 7.038531e-26f,
                           8.589973e9f, 1.00000012f, 0.99999994f, 3.3554432e7f, 9.8e-45f, 1.4e-45f, 4.2949673e9f,
                           2.1474836e9f, 0.3f, 1e-10f, 9.9999994e-11f};
    for (float f : cases) EXPECT_TRUE(RoundTrips(f));
}

// Bit patterns drawn at random cover every exponent evenly; a reader that rounds a last digit wrongly
// once in ten thousand numbers fails here.
TEST_P(NumberTextInLocale, RandomDoublesAndFloatsReadBackExactly) {
    // The fixed seed draws the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20261231);
    int doubleFaults = 0, floatFaults = 0, jsonFaults = 0;
    constexpr int kCount = 500000;
    for (int i = 0; i < kCount; ++i) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are skipped, as number text has no form for them. Every fault is
        // counted, but only the first five are reported in full, which keeps a broken formatter
        // from flooding the output. The message comes from running the check again.
        if (std::isfinite(d) && !RoundTrips(d) && ++doubleFaults <= 5) ADD_FAILURE() << RoundTrips(d).message();
        // The float takes the upper half of the same 64 bits, so one draw serves both checks.
        auto fbits = static_cast<std::uint32_t>(bits >> 32);
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(f) && !RoundTrips(f) && ++floatFaults <= 5) ADD_FAILURE() << RoundTrips(f).message();
        // A JSON document (a saved record, a dump) keeps doubles exactly as well.
        if (i % 8 == 0 && std::isfinite(d)) {
            Value back;
            JsonError error;
            // A document that fails to parse counts as a fault too. With one number in eight, at
            // most 62500 go through JSON.
            if (!ParseJson(ToJson(Value(d)), back, error) || !SameValue(d, back.AsDouble())) ++jsonFaults;
        }
    }
    EXPECT_EQ(doubleFaults, 0) << "of " << kCount << " doubles";
    EXPECT_EQ(floatFaults, 0) << "of " << kCount << " floats";
    EXPECT_EQ(jsonFaults, 0) << "of " << kCount / 8 << " JSON numbers";
}

TEST_P(NumberTextInLocale, TextIsTheSameInEveryLocale) {
    EXPECT_EQ(FormatGeneral(0.5), "0.5");
    // The float overload writes the shortest digits that identify the float. Widened to double
    // first, the same value would show a tail such as 37.900001525878906.
    EXPECT_EQ(FormatGeneral(37.9f), "37.9");
    // No grouping marks either, although a German stream would write 1.234.567.
    EXPECT_EQ(FormatGeneral(1234567.0), "1234567");
    EXPECT_EQ(FormatGeneral(100.0f), "100");
    EXPECT_EQ(FormatFixed(1234.5678, 2), "1234.57");
    EXPECT_EQ(ToJson(Value(0.25)), "0.25");
    double d = 0;
    ASSERT_TRUE(ParseDouble("1234.5", d));
    EXPECT_EQ(d, 1234.5);
    EXPECT_FALSE(ParseDouble("1234,5", d)) << "a decimal comma is never a number in our files";
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextInLocale, ::testing::Values("C", "de_DE.UTF-8", "ja_JP.UTF-8"),
                         [](const auto& param) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "de_DE.UTF-8" is cut to "de_DE". "C" has no dot: find returns
                             // npos and substr keeps the whole name.
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(NumberText, ReadsOnlyTheStrictDecimalForm) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Too small and too large are treated differently: 1e-400 reads as 0, while 1e400 is refused.
    // Digits may be missing on one side of the point but not on both, and nothing may stand before
    // or after the number, not even a space.
    const Case cases[] = {
        {"12", true, 12},      {"-0.5", true, -0.5},  {"+3", true, 3},       {"1e3", true, 1000},
        {"1E-2", true, 0.01},  {".5", true, 0.5},     {"5.", true, 5},       {"1e-400", true, 0},
        {"", false, 0},        {"-", false, 0},       {".", false, 0},       {"1e", false, 0},
        {"1e+", false, 0},     {"inf", false, 0},     {"nan", false, 0},     {"0x10", false, 0},
        {" 1", false, 0},      {"1 ", false, 0},      {"1,5", false, 0},     {"1e400", false, 0},
        {"--1", false, 0},     {"1.2.3", false, 0},   {"infinity", false, 0}, {"1e5x", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -7, so a parser that reported success without storing a value would be
        // caught.
        double d = -7;
        EXPECT_EQ(ParseDouble(c.text, d), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(d, c.value) << "'" << c.text << "'";
        }
    }
    float f = 0;
    // 3.5e38 is an ordinary double, so the limit applied here must be that of float, about
    // 3.4028235e38.
    EXPECT_FALSE(ParseFloat("3.5e38", f)) << "beyond the float range";
    EXPECT_TRUE(ParseFloat("3.4028234e38", f));
    // The text lies slightly below the largest float but nearer to it than to the float beneath,
    // so it rounds up to the maximum.
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    // A decimal between two floats rounds once, from the text, not through a double.
    EXPECT_TRUE(ParseFloat("1.00000005960464477539062500000001", f));
    // The text lies just above the midpoint between 1 and the next float. A double would drop the
    // final digit and land exactly on the midpoint, and the tie would then go to the even
    // neighbour, 1.
    EXPECT_EQ(f, 1.00000012f);
}

}  // namespace
}  // namespace engine
