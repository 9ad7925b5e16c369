// The password cipher's blocks: where each part of a block stands, how a password goes
// in and comes out, and the errors of a missing key, a password too long and a stored text
// that is not hexadecimal. Every buffer that holds a clear password or a key is wiped when
// it goes, also when an error leaves early.
#include "foundation/VOSKHALNCrypt.h"

#include <algorithm>
#include <cstring>

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "util/VOSKI18Nres.h"

namespace {

// The parts of a block, in order.
constexpr size_t VERSION_AT = 0;
constexpr size_t NONCE_AT = VERSION_AT + 1;
constexpr size_t TAG_AT = NONCE_AT + BRNAeadCipher::NONCE_SIZE;
constexpr size_t TEXT_AT = TAG_AT + BRNAeadCipher::TAG_SIZE;
constexpr size_t TEXT_SIZE = VOSKHALNCrypt::BLOCK_SIZE - TEXT_AT;
static_assert(TEXT_SIZE == VOSKHALNCrypt::MAX_PASSWORD_LENGTH + 1, "a password keeps at least one zero after it");

//! Bytes that are wiped when they go.
template <size_t N>
struct Secret {
    uint8_t bytes[N] = {};
    Secret() = default;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { BRNAeadCipher::Wipe(bytes, N); }
};

//! A key that is wiped when it goes.
struct SecretKey {
    BRNAeadCipher::Key key{};
    ~SecretKey() { BRNAeadCipher::Wipe(key.data(), key.size()); }
};

[[noreturn]] void RaiseNotValid(const char* operationName) {
    BRN_THROW_OP(HXException::CreateException(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::CATALOGUE,
                                              OVRAMsg::UnknownOptionValueMsg),
                 operationName);
}

//! Deciphers the text of `block` in place; false when the block is not one the cipher wrote.
bool OpenBlock(const BRNAeadCipher& cipher, uint8_t (&block)[VOSKHALNCrypt::BLOCK_SIZE]) {
    if (block[VERSION_AT] != VOSKHALNCrypt::BLOCK_VERSION) return false;
    uint8_t nonce[BRNAeadCipher::NONCE_SIZE];
    uint8_t tag[BRNAeadCipher::TAG_SIZE];
    std::copy(block + NONCE_AT, block + NONCE_AT + sizeof nonce, nonce);
    std::copy(block + TAG_AT, block + TAG_AT + sizeof tag, tag);
    return cipher.Open(block + TEXT_AT, TEXT_SIZE, block + VERSION_AT, 1, nonce, tag);
}

}  // namespace

// --- the key ------------------------------------------------------------------------------------------

VOSKHALNCrypt::VOSKHALNCrypt(const I18NString& provider) : m_provider(provider) {
    I18NString path;
    if (!OVRACommon::GetConfigParameter(provider, VOSKI18Nres::getString(OVRAStr::PasswordKeyFileKey), path) ||
        path.empty())
        return;
    SecretKey read;
    if (!BRNAeadCipher::ReadKeyFile(path.toUtf8(), read.key)) {
        m_keyFile = path;
        return;
    }
    m_cipher = BRN_GUARDED(std::make_unique<BRNAeadCipher>(read.key));
}

VOSKHALNCrypt::VOSKHALNCrypt(const BRNAeadCipher::Key& key) : m_cipher(BRN_GUARDED(std::make_unique<BRNAeadCipher>(key))) {}

VOSKHALNCrypt::~VOSKHALNCrypt() = default;

const BRNAeadCipher& VOSKHALNCrypt::RequireKey(const char* operationName) const {
    if (m_cipher) return *m_cipher;
    if (m_keyFile.empty())
        BRN_THROW_OP(HXException::CreateException(OVRAMsg::NO_PASSWORD_KEY_CODE, OVRAMsg::CATALOGUE,
                                                  OVRAMsg::NoPasswordKeyMsg, m_provider),
                     operationName);
    BRN_THROW_OP(HXException::CreateException(OVRAMsg::PASSWORD_KEY_FILE_CODE, OVRAMsg::CATALOGUE,
                                              OVRAMsg::PasswordKeyFileMsg, m_provider, 0, m_keyFile),
                 operationName);
}

// --- blocks -------------------------------------------------------------------------------------------

void VOSKHALNCrypt::EncryptString(char* buffer) const {
    static constexpr const char* kOperation = "VOSKHALNCrypt::EncryptString";
    if (!buffer) OVRA_INTERNAL_ERROR(kOperation);
    const BRNAeadCipher& cipher = RequireKey(kOperation);
    // The buffer has room for a block, so no more than that is looked at for the zero.
    const size_t length = strnlen(buffer, BLOCK_SIZE);
    if (length > MAX_PASSWORD_LENGTH)
        BRN_THROW_OP(HXException::CreateException(OVRAMsg::PASSWORD_TOO_LONG_CODE, OVRAMsg::CATALOGUE,
                                                  OVRAMsg::PasswordTooLongMsg, VOSKI18Nres::getString(OVRAStr::EmptyText),
                                                  static_cast<double>(MAX_PASSWORD_LENGTH),
                                                  VOSKI18Nres::getString(OVRAStr::EmptyText)),
                     kOperation);

    Secret<BLOCK_SIZE> block;
    block.bytes[VERSION_AT] = BLOCK_VERSION;
    std::memcpy(block.bytes + TEXT_AT, buffer, length);
    uint8_t nonce[BRNAeadCipher::NONCE_SIZE];
    uint8_t tag[BRNAeadCipher::TAG_SIZE];
    cipher.Seal(block.bytes + TEXT_AT, TEXT_SIZE, block.bytes + VERSION_AT, 1, nonce, tag);
    std::copy(std::begin(nonce), std::end(nonce), block.bytes + NONCE_AT);
    std::copy(std::begin(tag), std::end(tag), block.bytes + TAG_AT);
    std::memcpy(buffer, block.bytes, BLOCK_SIZE);
}

void VOSKHALNCrypt::DecryptString(char* buffer) const {
    static constexpr const char* kOperation = "VOSKHALNCrypt::DecryptString";
    if (!buffer) OVRA_INTERNAL_ERROR(kOperation);
    const BRNAeadCipher& cipher = RequireKey(kOperation);
    Secret<BLOCK_SIZE> block;
    std::memcpy(block.bytes, buffer, BLOCK_SIZE);
    if (!OpenBlock(cipher, block.bytes)) RaiseNotValid(kOperation);
    std::memset(buffer, 0, CLEAR_BUFFER_SIZE);
    std::memcpy(buffer, block.bytes + TEXT_AT, TEXT_SIZE);
}

int VOSKHALNCrypt::CtoB(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    RaiseNotValid("CtoB");
}

int VOSKHALNCrypt::NeedPassword(const char* storedText, const char* candidate) const {
    static constexpr const char* kOperation = "VOSKHALNCrypt::NeedPassword";
    if (!storedText || !candidate) OVRA_INTERNAL_ERROR(kOperation);
    const BRNAeadCipher& cipher = RequireKey(kOperation);
    // Too long or of odd length is refused before anything is decoded.
    const size_t digits = strnlen(storedText, STORED_DIGITS + 1);
    if (digits > STORED_DIGITS || digits % 2 != 0) RaiseNotValid("CtoB");
    Secret<BLOCK_SIZE> block;
    for (size_t i = 0; i < digits / 2; ++i)
        block.bytes[i] = static_cast<uint8_t>(CtoB(storedText[2 * i]) * 16 + CtoB(storedText[2 * i + 1]));
    if (digits != STORED_DIGITS || !OpenBlock(cipher, block.bytes)) return 1;

    const size_t length = strnlen(candidate, MAX_PASSWORD_LENGTH + 1);
    if (length > MAX_PASSWORD_LENGTH) return 1;
    Secret<TEXT_SIZE> padded;
    std::memcpy(padded.bytes, candidate, length);
    return BRNAeadCipher::ConstantTimeEqual(padded.bytes, block.bytes + TEXT_AT, TEXT_SIZE) ? 0 : 1;
}
