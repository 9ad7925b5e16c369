// The password cipher: passwords enciphered, stored as hexadecimal and checked; wrong
// candidates, altered blocks, blocks of another key, clear passwords and a block's own
// bytes refused; malformed stored texts, passwords too long and misuse raised; and the key
// taken from the file a data source's configuration names, refused when others may open
// it or it holds no key. No error shows a password or a key.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "foundation/VOSKHALNCrypt.h"
#include "host/HXException.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "support/RaisedError.h"
#include "support/TempDir.h"
#include "util/VOSKI18Nres.h"

namespace {

// The bytes step by 7 from the first one: KeyOf(1) begins 1, 8, 15 and KeyOf(2) begins 2, 9, 16,
// so keys with different starts differ in every byte.
BRNAeadCipher::Key KeyOf(uint8_t first) {
    BRNAeadCipher::Key key;
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(first + 7 * i);
    return key;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The bytes are read as unsigned because a negative char would index outside the digit table;
    // 0xC3 gives "C3".
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is required by tolower, which is undefined for other negative
    // values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

//! The block of `password` as stored text.
std::string Stored(const VOSKHALNCrypt& cipher, const std::string& password) {
    // EncryptString works in place, so the buffer needs room for a whole block however short the
    // password is. The zeros end the password; the result is taken by size, since a block may
    // contain zero bytes.
    std::vector<char> buffer(VOSKHALNCrypt::BLOCK_SIZE, '\0');
    std::memcpy(buffer.data(), password.data(), password.size());
    cipher.EncryptString(buffer.data());
    return Hex(std::string(buffer.data(), buffer.size()));
}

//! The block a stored text holds.
std::string Block(const std::string& stored) {
    std::string bytes;
    // Two digits make one byte, the high one first, and a lone digit at the end is dropped. CtoB
    // raises on anything that is not a digit.
    for (size_t i = 0; i + 1 < stored.size(); i += 2)
        bytes += static_cast<char>(VOSKHALNCrypt::CtoB(stored[i]) * 16 + VOSKHALNCrypt::CtoB(stored[i + 1]));
    return bytes;
}

//! The clear text DecryptString gives for a stored text.
std::string Deciphered(const VOSKHALNCrypt& cipher, const std::string& stored) {
    // Filled with "x" so that a byte DecryptString fails to write is visible: the whole buffer is
    // returned, not just the text up to the first zero.
    std::vector<char> buffer(VOSKHALNCrypt::CLEAR_BUFFER_SIZE, 'x');
    const std::string block = Block(stored);
    std::memcpy(buffer.data(), block.data(), block.size());
    cipher.DecryptString(buffer.data());
    return std::string(buffer.data(), buffer.size());
}

//! The message a call raised, formatted.
template <class F>
std::string MessageText(F&& call) {
    // When nothing is raised the text is empty, so a caller searching it for an expected word
    // fails.
    try {
        call();
    } catch (const HXException& e) {
        return e.getMessageText().toUtf8();
    }
    return "";
}

// These run from the empty password to 226 bytes, the longest that is accepted, with one holding
// blanks and bytes above 127.
const std::string kPasswords[] = {"", "a", "secret", "p\xC3\xA4ssw\xC3\xB6rd with blanks", std::string(226, 'z')};

// --- enciphering and checking ----------------------------------------------------------------------------

TEST(PasswordCipher, APasswordIsCheckedAndWrongCandidatesAreRefused) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    for (const std::string& password : kPasswords) {
        SCOPED_TRACE(password);
        const std::string stored = Stored(cipher, password);
        // The stored length is the same for every password, the empty one included.
        ASSERT_EQ(stored.size(), VOSKHALNCrypt::STORED_DIGITS);
        // The answer is 0 when the candidate matches and 1 when a password is still needed.
        EXPECT_EQ(cipher.NeedPassword(stored.c_str(), password.c_str()), 0);
        EXPECT_EQ(cipher.NeedPassword(Lower(stored).c_str(), password.c_str()), 0) << "digits in either case";

        // The near misses are one character added, the first dropped and the last dropped. The
        // empty password needs its own values: substr(1) would throw, and dropping its last
        // character would give back the right password. A candidate of 227 bytes, too long to
        // encipher, is simply answered 1.
        const std::string wrong[] = {password + "x", password.empty() ? "y" : password.substr(1),
                                     password.empty() ? " " : password.substr(0, password.size() - 1),
                                     std::string(227, 'z')};
        for (const std::string& candidate : wrong) EXPECT_EQ(cipher.NeedPassword(stored.c_str(), candidate.c_str()), 1);

        // Deciphered, the block gives the password and zeros to the end of the buffer.
        std::string clear = password;
        clear.resize(VOSKHALNCrypt::CLEAR_BUFFER_SIZE, '\0');
        EXPECT_EQ(Deciphered(cipher, stored), clear);
    }
}

TEST(PasswordCipher, TwoEncipheringsOfOnePasswordLookUnrelated) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    const std::string first = Block(Stored(cipher, "secret"));
    const std::string second = Block(Stored(cipher, "secret"));
    EXPECT_EQ(first[0], second[0]) << "the version byte";
    // Past the version byte two unrelated blocks agree in about one byte of 256.
    int same = 0;
    for (size_t i = 1; i < first.size(); ++i) same += first[i] == second[i];
    // If enciphering gave the same block each time, all bytes after the first would agree. With
    // unrelated blocks, 12 or more agreements happen about once in a billion runs.
    EXPECT_LT(same, 12);
}

TEST(PasswordCipher, AnyDigitChangedIsRefused) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    const std::string stored = Stored(cipher, "secret");
    for (size_t i = 0; i < stored.size(); ++i) {
        std::string altered = stored;
        // Flipping the lowest bit always gives a different valid digit, such as 6 to 7 or A to B.
        // The text thus stays well formed, and the refusal comes from checking the block, not from
        // CtoB.
        altered[i] = "0123456789ABCDEF"[VOSKHALNCrypt::CtoB(stored[i]) ^ 1];
        EXPECT_EQ(cipher.NeedPassword(altered.c_str(), "secret"), 1) << "digit " << i;
        // The two calls report the same damage differently: NeedPassword answers 1, while
        // DecryptString has no text to give and raises.
        const Raised raised = RaisedBy([&] { Deciphered(cipher, altered); });
        EXPECT_EQ(raised.code, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE) << "digit " << i;
        EXPECT_EQ(raised.operation, "VOSKHALNCrypt::DecryptString");
    }
}

TEST(PasswordCipher, WhatIsNotABlockOfThisKeyMatchesNothing) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    const std::string stored = Stored(cipher, "secret");
    const std::string block = Block(stored);
    // Candidates are passed as C strings, so the block's own bytes are cut at their first zero;
    // without one, the whole block is used.
    const struct {
        std::string stored, candidate, why;
    } cases[] = {
        {"", "", "no stored password"},
        {Hex("secret"), "secret", "a clear password in hexadecimal"},
        {Hex(std::string("secret\0", 7)), "secret", "a clear password with its terminator"},
        {stored, block.substr(0, block.find('\0')), "the block's own bytes"},
        {Stored(VOSKHALNCrypt(KeyOf(2)), "secret"), "secret", "a block of another key"},
        {stored.substr(0, stored.size() - 2), "secret", "a block cut short"},
        {std::string(VOSKHALNCrypt::STORED_DIGITS, '0'), "", "a block of zeros"},
    };
    // Nothing is raised here: hexadecimal of even length that is too short for a block, even the
    // empty text, counts as no match. Only text that is too long, odd or not hexadecimal raises.
    for (const auto& c : cases) EXPECT_EQ(cipher.NeedPassword(c.stored.c_str(), c.candidate.c_str()), 1) << c.why;
}

// --- refusals --------------------------------------------------------------------------------------------

TEST(PasswordCipher, StoredTextsThatAreNotHexadecimalBlocksAreRaisedAtCtoB) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    const std::string stored = Stored(cipher, "secret");
    const std::string cases[] = {
        stored + "00",          // too long
        stored + "0",           // too long and odd
        stored.substr(1),       // odd
        "ABC",                  // odd
        "0G",                   // not a digit
        " 0",                   // not a digit
        stored.substr(0, 510) + "0x",
        std::string(100000, 'A'),
    };
    for (const std::string& text : cases) {
        // The trace shows only the first 40 characters, as one case is 100000 long.
        SCOPED_TRACE(text.substr(0, 40));
        const Raised raised = RaisedBy([&] { cipher.NeedPassword(text.c_str(), "secret"); });
        EXPECT_EQ(raised.code, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
        EXPECT_EQ(raised.message, OVRAMsg::UnknownOptionValueMsg);
        // Length errors carry the same operation name as a bad digit.
        EXPECT_EQ(raised.operation, "CtoB");
    }
    EXPECT_EQ(VOSKHALNCrypt::CtoB('7'), 7);
    EXPECT_EQ(VOSKHALNCrypt::CtoB('b'), 11);
    EXPECT_EQ(VOSKHALNCrypt::CtoB('F'), 15);
}

TEST(PasswordCipher, APasswordTooLongIsRaisedAndLeftAsItWas) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    // 227 is the first length over the limit, 255 leaves a single zero at the end of the block,
    // and 256 leaves no terminator at all.
    for (const size_t length : {size_t{227}, size_t{255}, size_t{256}}) {
        SCOPED_TRACE(length);
        // Filled to the end of its room: no terminator is looked for beyond it.
        std::vector<char> buffer(VOSKHALNCrypt::BLOCK_SIZE, '\0');
        std::memset(buffer.data(), 'q', length);
        const std::vector<char> before = buffer;
        const Raised raised = RaisedBy([&] { cipher.EncryptString(buffer.data()); });
        EXPECT_EQ(raised.code, OVRAMsg::PASSWORD_TOO_LONG_CODE);
        EXPECT_EQ(raised.message, OVRAMsg::PasswordTooLongMsg);
        EXPECT_EQ(raised.operation, "VOSKHALNCrypt::EncryptString");
        EXPECT_EQ(buffer, before);
        // The second call can use the same buffer because the first left it unchanged. The message
        // must name the limit, 226, and not the password.
        const std::string text = MessageText([&] { cipher.EncryptString(buffer.data()); });
        EXPECT_NE(text.find("226"), std::string::npos) << text;
        EXPECT_EQ(text.find("qqq"), std::string::npos) << "the password is not shown";
    }
}

TEST(PasswordCipher, NullArgumentsAreTheInternalError) {
    const VOSKHALNCrypt cipher(KeyOf(1));
    const struct {
        const char* operation;
        // Each lambda has its own type, so std::function is what lets them share one table.
        std::function<void()> call;
    } cases[] = {
        {"VOSKHALNCrypt::EncryptString", [&] { cipher.EncryptString(nullptr); }},
        {"VOSKHALNCrypt::DecryptString", [&] { cipher.DecryptString(nullptr); }},
        {"VOSKHALNCrypt::NeedPassword", [&] { cipher.NeedPassword(nullptr, "x"); }},
        {"VOSKHALNCrypt::NeedPassword", [&] { cipher.NeedPassword("00", nullptr); }},
    };
    for (const auto& c : cases) {
        const Raised raised = RaisedBy(c.call);
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << c.operation;
        EXPECT_EQ(raised.operation, c.operation);
    }
}

// --- the key of a data source ------------------------------------------------------------------------------

class PasswordKeyFile : public ::testing::Test {
protected:
    // The configuration is shared through the dispatcher, so it is removed here to keep "Sales"
    // from reaching later tests.
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }

    //! Configures the data source "Sales" with the key file `path`; none when null.
    static void Configure(const char* path) {
        // Null and an empty path are different cases: null leaves the parameter out, while ""
        // writes it with an empty value. The path goes into the XML as it stands, so it must not
        // contain quotes or ampersands.
        std::string parameters;
        if (path)
            parameters = "<Parameter name=\"" + VOSKI18Nres::getString(OVRAStr::PasswordKeyFileKey).toUtf8() +
                         "\" value=\"" + path + "\"/>";
        const std::string xml =
            "<Configuration><ProviderDetails name=\"Sales\">" + parameters + "</ProviderDetails></Configuration>";
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size()));
    }

    //! A key file of `content` with permissions `mode`.
    std::string KeyFile(const std::string& name, const std::string& content, mode_t mode) {
        const std::string path = dir.write(name, content).string();
        // Permissions are set after writing because chmod is not subject to the process's umask,
        // so the file gets exactly the mode asked for.
        chmod(path.c_str(), mode);
        return path;
    }

    TempDir dir;
    // These 64 digits make 32 bytes. The second half repeats the first with capital letters, so
    // both cases are read.
    const std::string digits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
};

TEST_F(PasswordKeyFile, TheConfiguredKeyEnciphersAndChecks) {
    // One line ending after the digits is accepted, in either form; a second one is refused in the
    // next test.
    for (const std::string& content : {digits, digits + "\n", digits + "\r\n"}) {
        SCOPED_TRACE(content.size());
        Configure(KeyFile("key", content, 0600).c_str());
        // Two separate objects are used so that a match can come only from the key both read from
        // the file.
        const VOSKHALNCrypt one("Sales");
        const VOSKHALNCrypt other("Sales");
        const std::string stored = Stored(one, "secret");
        EXPECT_EQ(other.NeedPassword(stored.c_str(), "secret"), 0) << "the key is the file's, not the object's";
        EXPECT_EQ(VOSKHALNCrypt(KeyOf(1)).NeedPassword(stored.c_str(), "secret"), 1);
    }
    // The same key given directly.
    Configure(KeyFile("key", digits, 0400).c_str());
    BRNAeadCipher::Key key;
    // Each pair of digits becomes one byte, which builds the file's key by hand and shows that
    // digits are taken in order, high half first.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
    EXPECT_EQ(VOSKHALNCrypt(key).NeedPassword(Stored(VOSKHALNCrypt("Sales"), "pw").c_str(), "pw"), 0);
}

TEST_F(PasswordKeyFile, WithoutAKeyNothingIsEncipheredOrChecked) {
    // Enciphered with a key given directly, so the stored text is well formed and only the data
    // source's missing key can make the check fail.
    const std::string stored = Stored(VOSKHALNCrypt(KeyOf(1)), "secret");
    // The two permission cases hold valid digits and each open one bit beyond the owner, 0640 for
    // reading and 0602 for writing, so the mode alone causes the refusal.
    const struct {
        const char* why;
        std::string path;  // "-" for no parameter
        long code;
        uint32_t message;
    } cases[] = {
        {"no parameter", "-", OVRAMsg::NO_PASSWORD_KEY_CODE, OVRAMsg::NoPasswordKeyMsg},
        {"an empty path", "", OVRAMsg::NO_PASSWORD_KEY_CODE, OVRAMsg::NoPasswordKeyMsg},
        {"no such file", (dir.path() / "missing").string(), OVRAMsg::PASSWORD_KEY_FILE_CODE, OVRAMsg::PasswordKeyFileMsg},
        {"a directory", dir.path().string(), OVRAMsg::PASSWORD_KEY_FILE_CODE, OVRAMsg::PasswordKeyFileMsg},
        {"readable by the group", KeyFile("group", digits, 0640), OVRAMsg::PASSWORD_KEY_FILE_CODE,
         OVRAMsg::PasswordKeyFileMsg},
        {"writable by others", KeyFile("others", digits, 0602), OVRAMsg::PASSWORD_KEY_FILE_CODE,
         OVRAMsg::PasswordKeyFileMsg},
        {"63 digits", KeyFile("short", digits.substr(1), 0600), OVRAMsg::PASSWORD_KEY_FILE_CODE,
         OVRAMsg::PasswordKeyFileMsg},
        {"65 digits", KeyFile("long", digits + "0", 0600), OVRAMsg::PASSWORD_KEY_FILE_CODE, OVRAMsg::PasswordKeyFileMsg},
        {"not a digit", KeyFile("letter", "g" + digits.substr(1), 0600), OVRAMsg::PASSWORD_KEY_FILE_CODE,
         OVRAMsg::PasswordKeyFileMsg},
        {"a second line", KeyFile("lines", digits + "\n\n", 0600), OVRAMsg::PASSWORD_KEY_FILE_CODE,
         OVRAMsg::PasswordKeyFileMsg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Configure(c.path == "-" ? nullptr : c.path.c_str());
        // Construction must succeed even without a usable key: it stands outside the error
        // capture, and the error comes from each call that needs the key.
        const VOSKHALNCrypt cipher("Sales");
        std::vector<char> buffer(VOSKHALNCrypt::CLEAR_BUFFER_SIZE, '\0');
        const std::function<void()> calls[] = {
            [&] { cipher.EncryptString(buffer.data()); },
            [&] { cipher.DecryptString(buffer.data()); },
            [&] { cipher.NeedPassword(stored.c_str(), "secret"); },
        };
        // All three calls run on the same object, so the error must be raised every time and not
        // only on first use.
        for (const auto& call : calls) {
            const Raised raised = RaisedBy(call);
            EXPECT_EQ(raised.code, c.code);
            EXPECT_EQ(raised.message, c.message);
        }
        const std::string text = MessageText(calls[0]);
        EXPECT_NE(text.find("Sales"), std::string::npos) << text;
        // The path is expected only when the file itself is at fault; without a configured path
        // there is none to show.
        if (c.code == OVRAMsg::PASSWORD_KEY_FILE_CODE) {
            EXPECT_NE(text.find(c.path), std::string::npos) << text;
        }
        // Both sides are lowered so that the key's first 16 digits are found in whichever case
        // they were printed.
        EXPECT_EQ(Lower(text).find(Lower(digits).substr(0, 16)), std::string::npos) << "the key is not shown";
    }
}

}  // namespace
