// AES-256-GCM through libcrypto's EVP interface, the system's random source through
// getrandom, and the key file read through one open descriptor, so that the file whose
// permissions are checked is the file that is read.
#include "core/BRNAeadCipher.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <iterator>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BRNThrowable.h"

namespace {

// Seals and opens byte strings in place under the key in m_key and loads such a key from disk.
// Seal and Open take the same path through libcrypto: a new context, the key and nonce, the
// associated data, the text, then the tag. Open hands the text back only once the tag has matched.
// A failing libcrypto step raises through Require, while a tag that does not match or an unusable
// key file is an answer of false. Contexts live for one call, so calls on one cipher share nothing
// but the key, which they only read.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

Context NewContext() {
    Context context(EVP_CIPHER_CTX_new());
    if (!context) BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE);
    return context;
}

//! A step of libcrypto that fails only when the library itself is broken.
void Require(bool done, const char* step) {
    if (!done) BRNAssertError(__LINE__, step, __FILE__).hurl(BRN_HERE);
}

// EVP lengths are int, so a size above INT_MAX raises here; a plain cast could turn it negative or
// cut it short.
int Length(size_t size) {
    Require(size <= static_cast<size_t>(INT_MAX), "size fits libcrypto's int");
    return static_cast<int>(size);
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

//! Closes a descriptor when it goes out of scope.
struct Descriptor {
    // Negative when open failed, and then there is nothing to close.
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

void BRNAeadCipher::Seal(uint8_t* bytes, size_t size, const uint8_t* associated, size_t associatedSize,
                         uint8_t (&nonce)[NONCE_SIZE], uint8_t (&tag)[TAG_SIZE]) const {
    RandomBytes(nonce, NONCE_SIZE);
    const Context context = NewContext();
    int written = 0;
    // No nonce length is set because 12 bytes is libcrypto's default for GCM; another NONCE_SIZE
    // would need a control call before the nonce is given.
    Require(EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, m_key.data(), nonce) == 1, "GCM init");
    // A null output pointer is what tells EVP that these bytes are associated data; they must go
    // in before the text.
    if (associatedSize > 0)
        Require(EVP_EncryptUpdate(context.get(), nullptr, &written, associated, Length(associatedSize)) == 1,
                "GCM associated data");
    if (size > 0)
        Require(EVP_EncryptUpdate(context.get(), bytes, &written, bytes, Length(size)) == 1 && written == Length(size),
                "GCM encrypt");
    // GCM does not pad, so the final step writes no bytes, and the pointer just past the text is
    // not written through. The tag can be fetched only after it.
    Require(EVP_EncryptFinal_ex(context.get(), bytes + size, &written) == 1 && written == 0, "GCM final");
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag) == 1, "GCM tag");
}

bool BRNAeadCipher::Open(uint8_t* bytes, size_t size, const uint8_t* associated, size_t associatedSize,
                         const uint8_t (&nonce)[NONCE_SIZE], const uint8_t (&tag)[TAG_SIZE]) const {
    const Context context = NewContext();
    int written = 0;
    Require(EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, m_key.data(), nonce) == 1, "GCM init");
    if (associatedSize > 0)
        Require(EVP_DecryptUpdate(context.get(), nullptr, &written, associated, Length(associatedSize)) == 1,
                "GCM associated data");
    if (size > 0)
        Require(EVP_DecryptUpdate(context.get(), bytes, &written, bytes, Length(size)) == 1 && written == Length(size),
                "GCM decrypt");
    // The control call takes a pointer to non-const, hence the copy of the caller's const tag.
    uint8_t expected[TAG_SIZE];
    std::copy(std::begin(tag), std::end(tag), expected);
    Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, expected) == 1, "GCM tag");
    // The tag is compared here, after the text has already been deciphered in place. Until this
    // succeeds the bytes are unauthenticated, so a mismatch wipes them before returning.
    if (EVP_DecryptFinal_ex(context.get(), bytes + size, &written) == 1) return true;
    Wipe(bytes, size);
    return false;
}

void BRNAeadCipher::RandomBytes(uint8_t* bytes, size_t size) {
    while (size > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from where the last call stopped.
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            brnRaiseStdException(BRN_HERE, std::system_error(errno, std::generic_category(), "getrandom"));
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
}

bool BRNAeadCipher::ConstantTimeEqual(const void* a, const void* b, size_t size) {
    return CRYPTO_memcmp(a, b, size) == 0;
}

void BRNAeadCipher::Wipe(void* bytes, size_t size) { OPENSSL_cleanse(bytes, size); }

bool BRNAeadCipher::ReadKeyFile(const std::string& path, Key& key) {
    // Wiped first so that the early returns below leave zeros and not the caller's old key.
    Wipe(key.data(), key.size());
    // Not blocking: a pipe or device named as the key file is refused, not waited on.
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) return false;
    struct stat status {};
    // Mode 0600 passes; 0640 is refused for its group read bit.
    if (fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return false;

    // 64 digits, a line break of one or two characters, and one more to see that nothing follows.
    char text[2 * KEY_SIZE + 3];
    size_t length = 0;
    // A read may return less than asked, so reading goes on until the end of the file or a full
    // buffer of 67 characters, a length that is refused below.
    while (length < sizeof text) {
        const ssize_t got = read(file.fd, text + length, sizeof text - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        length += static_cast<size_t>(got);
    }
    const size_t digits = 2 * KEY_SIZE;
    bool usable = length == digits || (length == digits + 1 && text[digits] == '\n') ||
                  (length == digits + 2 && text[digits] == '\r' && text[digits + 1] == '\n');
    for (size_t i = 0; usable && i < KEY_SIZE; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        usable = high >= 0 && low >= 0;
        // The digits "7f" give 7 * 16 + 15 = 127. A bad digit stores 0 and ends the loop through
        // `usable`.
        key[i] = static_cast<uint8_t>(usable ? high * 16 + low : 0);
    }
    // The text is the key in another form, so it is wiped whether or not it was usable.
    Wipe(text, sizeof text);
    if (!usable) Wipe(key.data(), key.size());
    return usable;
}
