// BRNAeadCipher: authenticated encryption (AES-256-GCM, on OpenSSL's libcrypto) under one
// key that the deployment supplies, with the few helpers that go with it: random bytes
// from the system's random source, a comparison whose time does not depend on where two
// byte strings differ, the wiping of secrets from memory, and the reading of a key file
// that no one but its owner may open.
//
// Every sealing draws a fresh nonce, so one key seals any number of texts. A cipher keeps
// its key for its life and wipes it when it goes; it keeps no other state, so one cipher
// may be used by several threads at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

//! AES-256-GCM under one key.
class BRNAeadCipher {
public:
    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t NONCE_SIZE = 12;
    static constexpr size_t TAG_SIZE = 16;
    using Key = std::array<uint8_t, KEY_SIZE>;

    //! A cipher under `key` (copied; the caller wipes its own copy).
    explicit BRNAeadCipher(const Key& key) : m_key(key) {}
    BRNAeadCipher(const BRNAeadCipher&) = delete;
    BRNAeadCipher& operator=(const BRNAeadCipher&) = delete;
    ~BRNAeadCipher() { Wipe(m_key.data(), m_key.size()); }

    //! Enciphers `size` bytes in place under a fresh random nonce, authenticating them and
    //! `associated` (left in the clear); writes the nonce and the tag.
    void Seal(uint8_t* bytes, size_t size, const uint8_t* associated, size_t associatedSize,
              uint8_t (&nonce)[NONCE_SIZE], uint8_t (&tag)[TAG_SIZE]) const;
    //! Deciphers `size` bytes in place when the tag authenticates them and `associated`
    //! under this key; otherwise answers false with the bytes wiped.
    bool Open(uint8_t* bytes, size_t size, const uint8_t* associated, size_t associatedSize,
              const uint8_t (&nonce)[NONCE_SIZE], const uint8_t (&tag)[TAG_SIZE]) const;

    //! Fills `size` bytes from the system's random source; raises when it fails.
    static void RandomBytes(uint8_t* bytes, size_t size);
    //! Whether the two byte strings are equal, in a time that depends on `size` only.
    static bool ConstantTimeEqual(const void* a, const void* b, size_t size);
    //! Overwrites `size` bytes with zeros in a way the compiler does not remove.
    static void Wipe(void* bytes, size_t size);
    //! Reads a key file: a regular file that neither its group nor others may open,
    //! holding the key as 64 hexadecimal digits, optionally followed by a line break.
    //! False for anything else, with `key` wiped.
    static bool ReadKeyFile(const std::string& path, Key& key);

private:
    Key m_key;
};
