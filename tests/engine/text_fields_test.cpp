// The small readers that stand in for iostreams: numbers read whole as a
// stream would read them, and lines and fields split as getline and >> do.
#include "engine/text_fields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using Strings = std::vector<std::string>;

TEST(TextFields, ReadsNumbersWholeAndNothingElse) {
    struct Case {
        const char* field;
        bool read;
        // Compared only when the field is read; the refused rows put 0 here as filler.
        double value;
    };
    for (const Case& c : std::vector<Case>{{"1.5", true, 1.5},
                                           {"-2", true, -2},
                                           {"+3e2", true, 300},
                                           {".5", true, 0.5},
                                           {"", false, 0},
                                           {"1.5s", false, 0},
                                           {"inf", false, 0},
                                           {"nan", false, 0},
                                           {"0x10", false, 0},
                                           {" 1", false, 0},
                                           {"1e999", false, 0},
                                           {"-", false, 0}}) {
        double value = 0;
        EXPECT_EQ(engine::readDecimal(c.field, &value), c.read) << '"' << c.field << '"';
        // Exact comparison works because 1.5, -2, 300 and 0.5 all have exact binary forms. What a
        // refused field leaves in the variable is not checked.
        if (c.read) EXPECT_EQ(value, c.value) << c.field;
    }
    // The range is that of the type read into: 1e39 fits a double but exceeds a float's largest
    // value, about 3.4e38.
    float small = 0;
    EXPECT_FALSE(engine::readDecimal("1e39", &small)) << "beyond a float";
    EXPECT_TRUE(engine::readDecimal("384.5", &small));
    EXPECT_EQ(small, 384.5f);

    long long whole = 0;
    EXPECT_TRUE(engine::readInteger("-2147483648", &whole));
    EXPECT_EQ(whole, -2147483648LL);
    // The twenty nines exceed even a long long, whose largest value is 9223372036854775807, so
    // overflow is refused rather than clamped or wrapped.
    for (const char* field : {"1.0", "12abc", "", "99999999999999999999", "0x1"})
        EXPECT_FALSE(engine::readInteger(field, &whole)) << field;
}

TEST(TextFields, SplitsLinesAsGetlineAndFieldsAtWhiteSpace) {
    EXPECT_EQ(engine::linesOf(""), Strings{});
    // A final newline ends the last line and starts no empty one after it, while a last line
    // without one still counts, as "b" does below.
    EXPECT_EQ(engine::linesOf("a\n"), Strings{"a"});
    EXPECT_EQ(engine::linesOf("a\n\nb"), (Strings{"a", "", "b"}));
    // The carriage return stays on its line; splitting into fields is what drops it, as with
    // "512\r" below.
    EXPECT_EQ(engine::linesOf("a\r\nb\n"), (Strings{"a\r", "b"}));
    EXPECT_EQ(engine::fieldsOf(""), Strings{});
    EXPECT_EQ(engine::fieldsOf(" \t "), Strings{});
    EXPECT_EQ(engine::fieldsOf("  1.5 down\t384 512\r"), (Strings{"1.5", "down", "384", "512"}));
}

TEST(TextFields, ReadsAWholeFileUpToItsLimit) {
    TemporaryFolder folder;
    const std::string path = folder.file("text");
    std::ofstream(path, std::ios::binary) << std::string(70000, 'x') << "end";
    std::string text;
    EXPECT_EQ(engine::readWholeFile(path, &text), engine::FileReading::kRead);
    EXPECT_EQ(text.size(), 70003u);
    // From offset 69998 on, five characters remain: the last two of the 70000 x's, then "end".
    EXPECT_EQ(text.substr(69998), "xxend");
    std::string untouched = "kept";
    // The limit is one byte below the file's 70003, and a refused read must leave the caller's
    // string as it was.
    EXPECT_EQ(engine::readWholeFile(path, &untouched, 70002), engine::FileReading::kTooLong);
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(engine::readWholeFile(folder.file("missing"), &untouched), engine::FileReading::kCannotOpen);
}

}  // namespace
