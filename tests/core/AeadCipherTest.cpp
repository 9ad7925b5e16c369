// Authenticated encryption of the core library: what was sealed opens under the same key,
// nonce, tag and associated bytes, and a change to any of them is refused with the bytes
// wiped; nonces are fresh for every sealing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/BRNAeadCipher.h"

namespace {

// Holds what one sealing produced. Bytes, nonce and tag are plain values, so copying the struct
// gives a test case its own set to alter while the original stays as sealed.
struct Sealed {
    std::string bytes;
    uint8_t nonce[BRNAeadCipher::NONCE_SIZE];
    uint8_t tag[BRNAeadCipher::TAG_SIZE];
};

// The clear text is first copied into `bytes`, which the cipher then encrypts in place, so sealed
// and clear text have the same length. The nonce and tag start as zeros and are filled in by the
// call.
Sealed Seal(const BRNAeadCipher& cipher, const std::string& clear, const std::string& associated) {
    Sealed sealed{clear, {}, {}};
    cipher.Seal(reinterpret_cast<uint8_t*>(sealed.bytes.data()), sealed.bytes.size(),
                reinterpret_cast<const uint8_t*>(associated.data()), associated.size(), sealed.nonce, sealed.tag);
    return sealed;
}

// Works in place too: `sealed.bytes` holds the clear text after a success and zeros after a
// refusal. Callers therefore pass a copy when they need the sealed bytes again.
bool Open(const BRNAeadCipher& cipher, Sealed& sealed, const std::string& associated) {
    return cipher.Open(reinterpret_cast<uint8_t*>(sealed.bytes.data()), sealed.bytes.size(),
                       reinterpret_cast<const uint8_t*>(associated.data()), associated.size(), sealed.nonce,
                       sealed.tag);
}

TEST(AeadCipher, WhatWasSealedOpensAndAnyChangeIsRefused) {
    const BRNAeadCipher cipher(BRNAeadCipher::Key{7});
    const BRNAeadCipher other(BRNAeadCipher::Key{8});
    const std::string clear = "the clear text";
    const Sealed sealed = Seal(cipher, clear, "v1");
    EXPECT_NE(sealed.bytes, clear);

    Sealed same = sealed;
    ASSERT_TRUE(Open(cipher, same, "v1"));
    EXPECT_EQ(same.bytes, clear);

    // Each row departs from the good sealing in one respect. The first three leave the sealed data
    // alone and change what is passed beside it; the others flip a single bit of the bytes, nonce
    // or tag.
    const struct {
        const char* change;
        void (*apply)(Sealed&);
        std::string associated;
        const BRNAeadCipher* key;
    } cases[] = {
        {"associated bytes", [](Sealed&) {}, "v2", &cipher},
        {"no associated bytes", [](Sealed&) {}, "", &cipher},
        {"another key", [](Sealed&) {}, "v1", &other},
        {"a text byte", [](Sealed& s) { s.bytes[3] ^= 1; }, "v1", &cipher},
        {"the nonce", [](Sealed& s) { s.nonce[0] ^= 1; }, "v1", &cipher},
        {"the tag", [](Sealed& s) { s.tag[15] ^= 0x80; }, "v1", &cipher},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Sealed changed = sealed;
        c.apply(changed);
        EXPECT_FALSE(Open(*c.key, changed, c.associated));
        // The 14 bytes of the clear text must all read as zero: the length is kept, only the
        // content goes.
        EXPECT_EQ(changed.bytes, std::string(clear.size(), '\0')) << "refused bytes are wiped";
    }
}

TEST(AeadCipher, EverySealingHasAFreshNonce) {
    const BRNAeadCipher cipher(BRNAeadCipher::Key{7});
    const Sealed first = Seal(cipher, "same", "");
    const Sealed second = Seal(cipher, "same", "");
    // `nonce` is an array member, so sizeof covers the whole nonce and not a pointer.
    EXPECT_FALSE(BRNAeadCipher::ConstantTimeEqual(first.nonce, second.nonce, sizeof first.nonce));
    EXPECT_NE(first.bytes, second.bytes);
    // The counterpart of the nonce check above: a comparison that answered false for everything
    // would pass there but fail here.
    EXPECT_TRUE(BRNAeadCipher::ConstantTimeEqual(first.bytes.data(), first.bytes.data(), first.bytes.size()));
}

}  // namespace
