// Fuzz target of the password cipher's reading of stored texts: any text is checked as a
// stored block against a candidate, and enciphered as a password. Checking answers 1 or
// raises the not-valid error at "CtoB", never a match; a password the cipher takes comes
// back as a match, and one it does not take is refused as too long.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRAMessages.h"
#include "foundation/VOSKHALNCrypt.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const VOSKHALNCrypt cipher(BRNAeadCipher::Key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const std::string text(reinterpret_cast<const char*>(data), size);  // C calls see it up to its first zero

    try {
        check(cipher.NeedPassword(text.c_str(), "secret") == 1);
    } catch (const BRNThrowable& e) {
        check(e.getErrorCode() == OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
        check(!e.getBackTrace().empty() && e.getBackTrace().front().operation == "CtoB");
    }

    std::vector<char> buffer(VOSKHALNCrypt::BLOCK_SIZE, '\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size()));
    const std::string password(buffer.data(), strnlen(buffer.data(), buffer.size()));
    try {
        cipher.EncryptString(buffer.data());
    } catch (const BRNThrowable& e) {
        check(e.getErrorCode() == OVRAMsg::PASSWORD_TOO_LONG_CODE && password.size() > VOSKHALNCrypt::MAX_PASSWORD_LENGTH);
        return 0;
    }
    static const char digits[] = "0123456789abcdef";
    std::string stored;
    for (const char byte : buffer) {
        stored += digits[static_cast<uint8_t>(byte) >> 4];
        stored += digits[static_cast<uint8_t>(byte) & 15];
    }
    check(cipher.NeedPassword(stored.c_str(), password.c_str()) == 0);
    check(cipher.NeedPassword(stored.c_str(), (password + "x").c_str()) == 1);
    return 0;
}
