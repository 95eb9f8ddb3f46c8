// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {
// A function, not a static object: hashes may be made during static initialisation.
QString scheme()
{
    // The tag that create() writes as the first field and matches() demands there, so changing it
    // makes hashes stored earlier stop matching.
    return QStringLiteral("pbkdf2-sha256");
}
} // namespace

// Builds the key from 32-byte blocks, each the XOR of a chain of HMACs keyed with the password.
// The time taken grows with iterations times the number of blocks. Fewer than one iteration or key
// byte gives an empty array.
QByteArray PasswordHash::pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                      int keyBytes)
{
    QByteArray key;
    if (iterations < 1 || keyBytes < 1)
        return key;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Blocks count from 1, as PBKDF2 requires. A 32-byte key takes one pass; 40 bytes would take
    // two, giving 64 bytes that are then cut to 40.
    for (quint32 block = 1; key.size() < keyBytes; ++block) {
        QByteArray index(4, '\0');
        // The block number is hashed high byte first, so block 1 is 00 00 00 01.
        index[0] = char(block >> 24);
        index[1] = char(block >> 16);
        index[2] = char(block >> 8);
        index[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the HMAC over salt and index is already the first iteration.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key.append(t);
    }
    key.truncate(keyBytes);
    return key;
}

QString PasswordHash::create(const QString &word, int iterations)
{
    QByteArray salt(SaltBytes, '\0');
    for (auto &b : salt)
        b = char(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = pbkdf2Sha256(word.toUtf8(), salt, iterations, HashBytes);
    // Neither the tag nor hex digits contain '$', so matches() gets exactly four parts back when
    // it splits.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme())
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool PasswordHash::matches(const QString &word, const QString &stored)
{
    if (word.isEmpty())
        return false;
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != scheme())
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    // QByteArray::fromHex() skips characters it cannot read instead of failing, so both fields are
    // checked before they are decoded.
    const auto isHex = [](const QString &s) {
        if (s.isEmpty() || s.size() % 2 != 0)
            return false;
        for (QChar c : s) {
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return false;
        }
        return true;
    };
    if (!isHex(parts[2]) || !isHex(parts[3]))
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (expected.size() < 16)
        return false;
    // The key length follows the stored hash, not HashBytes, so a longer or shorter stored hash
    // (from 16 bytes) can still match.
    const QByteArray actual = pbkdf2Sha256(word.toUtf8(), salt, iterations, int(expected.size()));
    return constantTimeEquals(actual, expected);
}

bool PasswordHash::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered with OR and judged only at the end; returning at the first mismatch
    // would reveal its position through the time taken.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
