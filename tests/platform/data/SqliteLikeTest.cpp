#include "platform/data/SqliteLike.h"

#include <gtest/gtest.h>

using zv::data::likeMatches;

TEST(SqliteLikeTest, FoldsEveryLetterAndKeepsWildcardsAndEscapes)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"%ñ%", "PEÑA", true},
        {"%Ñ%", "peña", true},
        {"%é%", "JOSÉ", true},
        {"%ÁNGEL%", "José ángel", true},
        {"%ü%", "PINGÜINO", true},
        {"%e%", "JOSÉ", false}, // accents count, as on the server
        {"%jose%", "José", false},
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"a_c", "AÑC", true}, // '_' is one letter, however many bytes
        {"a_c", "ac", false},
        {"%a%b%c", "xAyByC", true},
        {"%a%b%c", "xAyByCz", false},
        {"%", "", true},
        {"", "", true},
        {"_", "", false},
        {"%\\%%", "50% menos", true},
        {"%\\%%", "50 menos", false},
        {"%\\_%", "ana_bel", true},
        {"%\\_%", "anabel", false},
        {"%\\\\%", "barra\\inversa", true},
        {"%ß%", "STRASSE", false}, // one letter folds to one letter only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(likeMatches(QByteArrayView(c.pattern), QByteArrayView(c.text), U'\\'), c.expected);
    }
    // Without an escape character the backslash is an ordinary one.
    EXPECT_TRUE(likeMatches("%\\%", "a\\b"));
    EXPECT_FALSE(likeMatches("\\%", "%"));
}
