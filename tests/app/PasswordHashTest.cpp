// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordHash.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks password hashing at two levels: the raw PBKDF2 key against fixed hex values, and the text
// form that is kept for a password. The key rows call pbkdf2Sha256 directly with a known salt, so
// their result is repeatable. The word rows go through create and then matches, since a stored
// form differs from call to call. Later cases split a good stored form at its dollar signs to
// build damaged ones, and compare byte arrays directly.
struct Vector {
    const char *password;
    const char *salt;
    int iterations;
    // The 40-byte row needs more than the 32 bytes one SHA-256 output gives, so it also covers
    // joining a second block.
    int keyBytes;
    const char *hex;
};

class Pbkdf2Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Pbkdf2Vectors, MatchesPublishedValue)
{
    const Vector &v = GetParam();
    const QByteArray key = PasswordHash::pbkdf2Sha256(v.password, v.salt, v.iterations, v.keyBytes);
    // toHex writes lowercase digits, two per byte, so the expected text must be lowercase too: 64
    // digits for a 32-byte key.
    EXPECT_EQ(key.toHex(), QByteArray(v.hex));
}

// Published PBKDF2-HMAC-SHA256 test values.
INSTANTIATE_TEST_SUITE_P(
    Published, Pbkdf2Vectors,
    ::testing::Values(
        Vector{"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        Vector{"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        Vector{"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        Vector{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
               "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"}),
    [](const auto &info) {
        // Test names must be unique within the suite. "password" has exactly 8 characters and gets
        // no suffix, giving Iterations4096Key32, while the 24-character one gives
        // Iterations4096Key40LongPassword.
        const auto &v = info.param;
        return "Iterations" + std::to_string(v.iterations) + "Key" + std::to_string(v.keyBytes)
            + (std::string_view(v.password).size() > 8 ? "LongPassword" : "");
    });

struct MatchCase {
    const char *name;
    QString word;
    bool expected;
};

class HashMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(HashMatching, OnlyTheExactWordMatches)
{
    // Few iterations keep the table fast; the count travels in the stored form.
    const QString stored = PasswordHash::create(QStringLiteral("Sesame-42"), 50);
    EXPECT_EQ(PasswordHash::matches(GetParam().word, stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HashMatching,
    ::testing::Values(MatchCase{"Exact", QStringLiteral("Sesame-42"), true},
                      MatchCase{"OtherCase", QStringLiteral("sesame-42"), false},
                      MatchCase{"Empty", QString(), false},
                      MatchCase{"TrailingSpace", QStringLiteral("Sesame-42 "), false},
                      MatchCase{"Prefix", QStringLiteral("Sesame"), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PasswordHash, StoredFormHidesTheWordAndSaltsEachHash)
{
    const QString a = PasswordHash::create(QStringLiteral("Sesame-42"), 10);
    const QString b = PasswordHash::create(QStringLiteral("Sesame-42"), 10);
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$10$")));
    EXPECT_FALSE(a.contains(QStringLiteral("Sesame")));
    // Word and count are the same in both calls, so the difference has to come from the salt.
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("Sesame-42"), b));
}

TEST(PasswordHash, MalformedStoredValuesNeverMatch)
{
    const QString good = PasswordHash::create(QStringLiteral("w"), 10);
    // The malformed entries reuse fields 2 and 3, so the split must yield at least four parts.
    const QStringList parts = good.split(QLatin1Char('$'));
    const QStringList malformed{
        QString(),
        QStringLiteral("w"), // a word stored in the clear is not accepted as a hash
        QStringLiteral("md5$10$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$10$zz$%1").arg(parts[3]),
        QStringLiteral("pbkdf2-sha256$10$%1$%2").arg(parts[2], parts[3].left(8)),
        QStringLiteral("pbkdf2-sha256$10$%1").arg(parts[2]),
    };
    // The word offered is the right one, so a refusal is due to the stored form alone.
    for (const QString &stored : malformed)
        EXPECT_FALSE(PasswordHash::matches(QStringLiteral("w"), stored)) << stored.toStdString();
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("w"), good));
}

TEST(PasswordHash, ConstantTimeEqualsComparesWholeArrays)
{
    EXPECT_TRUE(PasswordHash::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(PasswordHash::constantTimeEquals("abc", "abd"));
    // The first array is a prefix of the second, so comparing just the shared length would wrongly
    // report equality.
    EXPECT_FALSE(PasswordHash::constantTimeEquals("abc", "abcd"));
    EXPECT_TRUE(PasswordHash::constantTimeEquals(QByteArray(), QByteArray()));
}

} // namespace
