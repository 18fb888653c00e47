/*
 * Checks that INI text survives being read, changed and written back, and that numbers survive the
 * trip through text. The document tests parse a string, look values up or set them, and compare
 * the serialized text, often parsing it again to see that its meaning held. Lines that are not
 * understood must be kept as they are, and a set may touch only the line it concerns. The number
 * tests run one set of checks over two implementations of formatting and parsing, and use the vel
 * one as the yardstick for the portable one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/ini.hpp"

using vel::IniDoc;

namespace {

// A hand-edited file: comments of both kinds, blank lines, a key before any section,
// an unknown section, a duplicate key, spacing and quoting, and lines that are no INI.
const char* kMessy =
    "; written by hand\n"
    "loose = 1\n"
    "\n"
    "[score_section]\n"
    "  best_score =  12  \n"
    "hard_currency=\"120\"\n"
    "# a note\n"
    "best_score=99\n"
    "this line is garbage\n"
    "[broken\n"
    "\n"
    "[other]\n"
    "flavour = mint ; not a comment here\n"
    "=orphan\n";

} // namespace

TEST(Ini, ReadsValuesWhateverTheirSpacingAndQuoting) {
    IniDoc doc(kMessy);
    EXPECT_EQ(doc.get("score_section", "best_score"), "12");  // first occurrence wins
    EXPECT_EQ(doc.get("score_section", "hard_currency"), "120");
    EXPECT_EQ(doc.get("", "loose"), "1");
    EXPECT_EQ(doc.get("other", "flavour"), "mint ; not a comment here");
    EXPECT_EQ(doc.get("Score_Section", "best_score"), std::nullopt);  // case-sensitive
    EXPECT_EQ(doc.get("score_section", "Best_Score"), std::nullopt);
    EXPECT_EQ(doc.get("score_section", "flavour"), std::nullopt);
    EXPECT_EQ(doc.get("missing", "best_score"), std::nullopt);
    EXPECT_EQ(doc.get("other", ""), std::nullopt);  // "=orphan" is not a key
}

TEST(Ini, RoundTripKeepsEveryLineVerbatim) {
    IniDoc doc(kMessy);
    EXPECT_EQ(doc.serialize(), kMessy);
}

TEST(Ini, SetChangesOnlyTheLineOfTheKey) {
    IniDoc doc(kMessy);
    doc.set("score_section", "hard_currency", "95");
    std::string expected = kMessy;
    // 19 is the length of the old line's text, quotes included. A changed line is written anew as
    // key=value, so the quotes go, while the lines around it keep their spacing.
    expected.replace(expected.find("hard_currency=\"120\""), 19, "hard_currency=95");
    EXPECT_EQ(doc.serialize(), expected);
    // The second best_score stays behind the first; setting touches the first only.
    doc.set("score_section", "best_score", "13");
    EXPECT_EQ(doc.get("score_section", "best_score"), "13");
    EXPECT_NE(doc.serialize().find("best_score=99\n"), std::string::npos);
}

TEST(Ini, SetAppendsNewKeysAtTheEndOfTheirSection) {
    IniDoc doc(
        "[a]\n"
        "x=1\n"
        "; about b\n"
        "\n"
        "[b]\n"
        "y=2\n");
    // A new key goes right after the last key of its section, so z lands above the comment and the
    // blank line that lead up to [b]. A key without a section has to go above the first header,
    // since below one it would belong to that section.
    doc.set("a", "z", "3");
    doc.set("b", "w", "4");
    doc.set("c", "v", "5");
    doc.set("", "top", "6");
    EXPECT_EQ(doc.serialize(),
              "top=6\n"
              "[a]\n"
              "x=1\n"
              "z=3\n"
              "; about b\n"
              "\n"
              "[b]\n"
              "y=2\n"
              "w=4\n"
              "\n"
              "[c]\n"
              "v=5\n");
    EXPECT_EQ(IniDoc(doc.serialize()).get("a", "z"), "3");
    EXPECT_EQ(IniDoc(doc.serialize()).get("", "top"), "6");
}

TEST(Ini, SetOnAnEmptyDocumentGivesAPlainFile) {
    IniDoc doc;
    EXPECT_EQ(doc.serialize(), "");
    doc.set("score_section", "best_score", "12");
    doc.set("score_section", "tutorial", "0");
    EXPECT_EQ(doc.serialize(), "[score_section]\nbest_score=12\ntutorial=0\n");
}

TEST(Ini, CrlfAndByteOrderMarkAreReadAndNotWrittenBack) {
    IniDoc doc("\xEF\xBB\xBF[score_section]\r\nbest_score = 7\r\n; note\r\nbar_type=\"1\"\r\n");
    EXPECT_EQ(doc.get("score_section", "best_score"), "7");
    EXPECT_EQ(doc.get("score_section", "bar_type"), "1");
    doc.set("score_section", "best_score", "8");
    EXPECT_EQ(doc.serialize(), "[score_section]\nbest_score=8\n; note\nbar_type=\"1\"\n");
}

// A line ends at LF, CRLF or a lone CR, as Python reads it, and any number of leading
// byte-order marks go: what a file means does not change when we write it back with LF.
TEST(Ini, EveryLineEndingAndDoubledMarksMeanTheSameAfterAWrite) {
    using E = std::tuple<std::string, std::string, std::string>;
    const std::vector<E> expected = {{"score_section", "hard_currency", "120"}, {"score_section", "best_score", "9"}};
    // CR CR LF reads as a lone CR and then a CRLF, and LF CR as two line ends as well. Each gives
    // an extra blank line, which carries no entry.
    const char* texts[] = {
        "[score_section]\r\nhard_currency=120\r\r\nbest_score=9\r\r\n",
        "[score_section]\rhard_currency=120\rbest_score=9\r",
        "\xEF\xBB\xBF\xEF\xBB\xBF[score_section]\nhard_currency=120\nbest_score=9\n",
        "\xEF\xBB\xBF[score_section]\n\rhard_currency=120\r\n\nbest_score=9",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        IniDoc doc(text);
        EXPECT_EQ(doc.entries(), expected);
        EXPECT_EQ(IniDoc(doc.serialize()).entries(), expected);
        ASSERT_TRUE(doc.set("score_section", "best_score", "10"));
        const std::string written = doc.serialize();
        EXPECT_EQ(written.find_first_of("\r"), std::string::npos);
        EXPECT_EQ(written.find("\xEF\xBB\xBF"), std::string::npos);
        // The header may occur only once. A mark or a CR left stuck to it would hide the section
        // from set, which would then append a second one.
        EXPECT_EQ(written.find("[score_section]"), written.rfind("[score_section]"));
        EXPECT_EQ(IniDoc(written).get("score_section", "hard_currency"), "120");
        EXPECT_EQ(IniDoc(written).get("score_section", "best_score"), "10");
    }
}

// What a file could not hold is refused, so that a set key is always found again after
// the document is written and read back.
TEST(Ini, SetRefusesWhatAFileCouldNotHold) {
    struct Case { const char* section; const char* key; const char* value; };
    // Each of these would read back as something else: a line break splits the line, an = ends the
    // key early, a leading ; # or [ makes a comment or a header, and outer spaces and paired
    // quotes are stripped. The last key has no section, so it would open the file, where a
    // byte-order mark is dropped.
    const Case refused[] = {
        {"a\nb", "k", "1"}, {"s", "k\r", "1"}, {"s", "k", "1\n[other]"}, {"s]", "k", "1"}, {" s", "k", "1"},
        {"s", "", "1"}, {"s", "a=b", "1"}, {"s", ";k", "1"}, {"s", "#k", "1"}, {"s", "[k", "1"},
        {"s", " k", "1"}, {"s", "k", "1 "}, {"s", "k", "\"quoted\""}, {"", "\xEF\xBB\xBFk", "1"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::PrintToString(std::make_tuple(c.section, c.key, c.value)));
        IniDoc doc("[s]\nk=0\n");
        EXPECT_FALSE(doc.set(c.section, c.key, c.value));
        EXPECT_EQ(doc.serialize(), "[s]\nk=0\n");
    }
    IniDoc doc;
    // By contrast, these read back unchanged: the value's own = comes after the one that ends the
    // key, and a lone quote mark is not a pair around the value.
    EXPECT_TRUE(doc.set("odd [name", "key with spaces", "a = \"b"));
    EXPECT_EQ(IniDoc(doc.serialize()).get("odd [name", "key with spaces"), "a = \"b");
}

TEST(Ini, TruncatedOrGarbledTextReadsWhatIsWhole) {
    // Cut off in the middle of a header, a key and a value.
    EXPECT_EQ(IniDoc("[score_sec").get("score_sec", "best_score"), std::nullopt);
    IniDoc cut("[score_section]\nbest_score=12\nhard_curr");
    EXPECT_EQ(cut.get("score_section", "best_score"), "12");
    EXPECT_EQ(cut.get("score_section", "hard_curr"), std::nullopt);
    // A value cut short cannot be told from a whole one, so 12 cut after its first digit simply
    // reads as 1.
    EXPECT_EQ(IniDoc("[score_section]\nbest_score=1").get("score_section", "best_score"), "1");
    // Binary junk: nothing readable, but nothing lost on the way back out either.
    std::string junk("\x01\xff\x00[\x7f=\n\xfe\xfe", 10);
    IniDoc doc(junk);
    EXPECT_EQ(doc.get("score_section", "best_score"), std::nullopt);
    EXPECT_EQ(doc.serialize(), junk + "\n");
}

TEST(Ini, EntriesListKeysInFileOrder) {
    IniDoc doc(kMessy);
    using E = std::tuple<std::string, std::string, std::string>;
    // Both best_score lines are listed, although get returns only the first. Comments, the garbage
    // line, the unclosed header and the orphan value give no entry.
    std::vector<E> expected = {
        {"", "loose", "1"},
        {"score_section", "best_score", "12"},
        {"score_section", "hard_currency", "120"},
        {"score_section", "best_score", "99"},
        {"other", "flavour", "mint ; not a comment here"},
    };
    EXPECT_EQ(doc.entries(), expected);
}

// The number format, through <charconv> where the standard library has its floating-point
// functions and through the C library (the web build's) everywhere: both give the same texts.
struct NumberFormat {
    const char* name;
    std::string (*format)(double);
    std::optional<double> (*parse)(std::string_view);
};
// Runs each TEST_P below once for each NumberFormat. Inside those tests a bare format_number or
// parse_number is the member, and so the variant under test, while the vel:: one is the reference.
// In the charconv run such a comparison sets a function against itself; the portable run is the
// one that can differ.
class IniNumbers : public ::testing::TestWithParam<NumberFormat> {
protected:
    std::string format_number(double v) const { return GetParam().format(v); }
    std::optional<double> parse_number(std::string_view t) const { return GetParam().parse(t); }
};
INSTANTIATE_TEST_SUITE_P(Both, IniNumbers,
    ::testing::Values(NumberFormat{"charconv", vel::format_number, vel::parse_number},
                      NumberFormat{"portable", vel::portable::format_number, vel::portable::parse_number}),
    [](const ::testing::TestParamInfo<NumberFormat>& i) { return std::string(i.param.name); });

TEST_P(IniNumbers, FormatWritesPlainShortText) {
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {12, "12"}, {-3, "-3"}, {1e14, "100000000000000"},
        {999999999999999, "999999999999999"}, {0.5, "0.5"}, {-0.25, "-0.25"}, {0.1, "0.1"},
        {46378.523611111, "46378.523611111"}, {1e-7, "0.0000001"},
        // The correctly rounded 16 digits of this one do not read back; their neighbour does.
        {5.966672584960166e-154, "5.966672584960166e-154"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.v), c.text) << c.v;
}

TEST_P(IniNumbers, FormatRoundTripsThroughParse) {
    const double values[] = {0, 7, -1, 0.1, 1.0 / 3, 2.0 / 3 * 1e9, 46378.523611111, 45123.99999999999,
                             1e-9, 123456789012345.6, 1e15, 1e20, -1e300, 5e-324};
    // The comparison is exact, with no tolerance. Plain digits are demanded from 1e-9 up to but
    // not including 1e15, so 1e-9 itself must be written out, while 1e15 and 5e-324 may use an
    // exponent.
    for (double v : values) {
        std::optional<double> back = parse_number(format_number(v));
        ASSERT_TRUE(back.has_value()) << format_number(v);
        EXPECT_EQ(*back, v) << format_number(v);
        if (std::fabs(v) >= 1e-9 && std::fabs(v) < 1e15) {
            EXPECT_EQ(format_number(v).find_first_of("eE"), std::string::npos) << format_number(v);
        }
    }
}

TEST_P(IniNumbers, ParseAcceptsNumbersAndRefusesEverythingElse) {
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"12", 12}, {"-3", -3}, {"0", 0}, {"  7  ", 7}, {"\t7", 7}, {"+5", 5}, {"+0.5", 0.5},
        {"46378.523611111", 46378.523611111}, {"1e3", 1000}, {"007", 7},
        {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
        {"1 2", std::nullopt}, {"1,5", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"++1", std::nullopt}, {"+-1", std::nullopt}, {"0x10", std::nullopt}, {"nan", std::nullopt},
        {"NaN", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt},
        {"infinity", std::nullopt}, {"1e999", std::nullopt}, {"\"5\"", std::nullopt},
    };
    // Outer spaces and tabs are skipped, but the rest must be a number to its last character:
    // 12abc gives nothing, not 12. Hexadecimal, nan and inf are refused although C's strtod takes
    // them, and 1e999 is refused as too large and not read as infinity.
    for (const Case& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
}

TEST_P(IniNumbers, NonFiniteValuesReadBackAsNothing) {
    // The text written for these values is left open; it only has to be one that the parser
    // refuses.
    EXPECT_EQ(parse_number(format_number(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(parse_number(format_number(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(parse_number(format_number(-std::numeric_limits<double>::infinity())), std::nullopt);
}

TEST_P(IniNumbers, RandomDoublesRoundTripWithTheSameTextAsCharconv) {
    // Random bit patterns cover every magnitude; scaled values cover the ones the game stores.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> days(0, 80000);
    for (int i = 0; i < 20000; ++i) {
        double v;
        if (i % 2) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            // Patterns whose exponent bits are all ones are infinities or NaN, about 1 in 2048,
            // and have no number to bring back.
            if (!std::isfinite(v)) continue;
        } else {
            // The exponent runs from -15 to 14. The cast comes before the subtraction because
            // rng() % 30 is unsigned: 3 - 15 would wrap to a huge number instead of giving -12.
            v = days(rng) * std::pow(10.0, static_cast<int>(rng() % 30) - 15);
        }
        const std::string text = format_number(v);
        std::optional<double> back = parse_number(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, v) << text;
        if (std::fabs(v) >= 1e-9 && std::fabs(v) < 1e15) {
            ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        }
        ASSERT_EQ(text, vel::format_number(v));
        ASSERT_EQ(parse_number(text), vel::parse_number(text)) << text;
    }
}

TEST_P(IniNumbers, EdgesOfTheRangeReadAsCharconvReadsThem) {
    for (const char* text : {"1e-400", "0e-400", "0.0000e999", "4.9e-324", "2.2250738585072011e-308",
                             "1.7976931348623157e308", "1.7976931348623159e308", "1.", ".5", "-.5",
                             ".", "1e", "1e+", "e5", "-", "1.2.3", "1e5.5", "00.00", "1E2", "-0"}) {
        // No expected values are written out; the portable reader has to agree with the reference
        // on what it refuses as well as on how it rounds at the limits. 0 and -0 compare equal, so
        // the sign of a zero is not checked here.
        EXPECT_EQ(parse_number(text), vel::parse_number(text)) << text;
    }
}
