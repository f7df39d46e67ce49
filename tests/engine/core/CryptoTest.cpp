/*
 * Checks the crypto helpers against published test vectors where there are some, and otherwise by
 * round trips and by the form of the output. Hex and Base64 turn the vectors into bytes and the
 * results back into text, so the digest, key derivation and cipher tests lean on those
 * conversions. Two kinds of failure are kept apart: input data that cannot be decoded or decrypted
 * gives nullopt, while unusable parameters such as a wrong key size throw CryptoError.
 */
#include "engine/core/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace engine::crypto {
namespace {

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns one. A bad literal is reported and yields empty bytes.
Bytes Hex(std::string_view hex) {
  auto bytes = FromHex(hex);
  EXPECT_TRUE(bytes.has_value()) << hex;
  return bytes.value_or(Bytes{});
}

TEST(CryptoDigest, ShaOneAndShaTwoFiftySixMatchTheStandardVectors) {
  // 56 bytes long: with the padding byte and the 8-byte length that makes 65, one more than a
  // 64-byte block, so a second block is needed.
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(twoBlocks), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex(twoBlocks), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(Sha256Hex(ToBytes("abc")), Sha256Hex("abc"));
  EXPECT_EQ(Sha256("abc").size(), 32u);
  // Text is hashed as its UTF-8 bytes.
  EXPECT_EQ(Sha1Hex("Сердце"), Sha1Hex(Hex("d0a1d0b5d180d0b4d186d0b5")));
}

TEST(CryptoDigest, HmacSha256MatchesRfc4231) {
  EXPECT_EQ(ToHex(HmacSha256(Bytes(20, 0x0b), AsBytes("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // A key of 131 bytes is longer than the 64-byte block, so HMAC hashes it first; the shorter keys
  // above do not take that path.
  EXPECT_EQ(ToHex(HmacSha256(Bytes(131, 0xaa), AsBytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  EXPECT_EQ(HmacSha256({}, {}).size(), 32u);
}

// The expected hex also sets the output length: 50 digits ask for 25 bytes, which is more than one
// 20-byte SHA-1 block and makes the derivation join two.
struct Pbkdf2Case {
  std::string password;
  std::string salt;
  int iterations;
  HashAlgorithm hash;
  std::string expected;
};

TEST(CryptoPbkdf2, MatchesRfc6070AndRfc7914Vectors) {
  using namespace std::string_literals;
  // The s suffix on the strings with \0 keeps the full length; a plain literal would end at the
  // zero byte.
  const std::vector<Pbkdf2Case> cases = {
      {"password", "salt", 1, HashAlgorithm::Sha1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, HashAlgorithm::Sha1, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, HashAlgorithm::Sha1, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, HashAlgorithm::Sha1,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {"pass\0word"s, "sa\0lt"s, 4096, HashAlgorithm::Sha1, "56fa6aa75548099dcc37d7f03425e0c3"},
      {"passwd", "salt", 1, HashAlgorithm::Sha256,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, HashAlgorithm::Sha256,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(ToHex(Pbkdf2(c.password, AsBytes(c.salt), c.iterations, c.expected.size() / 2, c.hash)), c.expected);
  }
  // Leaving out the hash means SHA-1. Callers that want SHA-256 have to name it.
  EXPECT_EQ(Pbkdf2("pw", AsBytes("s"), 1, 20), Pbkdf2("pw", AsBytes("s"), 1, 20, HashAlgorithm::Sha1));
  // At least one iteration is required.
  EXPECT_THROW(Pbkdf2("pw", AsBytes("s"), 0, 16), CryptoError);
}

// NIST SP 800-38A, F.2: the four-block CBC example for each key size.
struct AesCase {
  std::string key;
  std::string cipher;
};

TEST(CryptoAes, CbcMatchesNistVectorsAndRoundTripsWithPadding) {
  const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::vector<AesCase> cases = {
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
       "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
       "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
       "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Bytes key = Hex(c.key);
    Bytes encrypted = AesCbcEncrypt(key, iv, plain);
    // The message is 64 bytes, already whole blocks, so the padding adds a full block and gives
    // 80.
    ASSERT_EQ(encrypted.size(), plain.size() + 16);  // a whole padding block
    // The published vectors have no padding, so only the first 64 bytes can be compared.
    EXPECT_EQ(ToHex(ByteView(encrypted).first(plain.size())), c.cipher);
    EXPECT_EQ(AesCbcDecrypt(key, iv, encrypted), plain);
    // The vector's cipher text alone ends in a block whose padding is wrong.
    EXPECT_EQ(AesCbcDecrypt(key, iv, Hex(c.cipher)), std::nullopt);
  }
  const Bytes key(32, 7);
  // Lengths around the block edge: 0 and 15 give 16 bytes, 16 and 17 give 32. Even an empty
  // message encrypts to one block.
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u}) {
    Bytes message(length, 0x41);
    Bytes encrypted = AesCbcEncrypt(key, iv, message);
    EXPECT_EQ(encrypted.size(), (length / 16 + 1) * 16);
    EXPECT_EQ(AesCbcDecrypt(key, iv, encrypted), message);
  }
}

TEST(CryptoAes, DamagedTextOrWrongKeyFailsThePaddingCheck) {
  // Both keys differ only in the password; 32 bytes select AES-256, and ten iterations keep the
  // test quick.
  const Bytes key = Pbkdf2("device-a", AsBytes("salt"), 10, 32, HashAlgorithm::Sha256);
  const Bytes otherKey = Pbkdf2("device-b", AsBytes("salt"), 10, 32, HashAlgorithm::Sha256);
  const Bytes message = ToBytes("refresh-token-value");
  const Bytes random = AesCbcEncryptWithRandomIv(key, message);
  // The IV goes in front of the cipher text: 16 bytes, then the 19-byte message padded to 32.
  ASSERT_EQ(random.size(), 16u + 32u);
  EXPECT_EQ(AesCbcDecryptWithIv(key, random), message);
  EXPECT_NE(AesCbcEncryptWithRandomIv(key, message), random);  // a fresh IV every time

  // A fixed IV keeps the failing cases below deterministic (CBC padding alone
  // lets about one random block in 256 through).
  Bytes sealed(16, 0x5a);
  // At this point sealed holds just the IV. The cipher text is appended after encrypting, which
  // gives the layout AesCbcDecryptWithIv expects.
  Bytes cipher = AesCbcEncrypt(key, sealed, message);
  sealed.insert(sealed.end(), cipher.begin(), cipher.end());
  EXPECT_EQ(AesCbcDecryptWithIv(key, sealed), message);

  EXPECT_EQ(AesCbcDecryptWithIv(key, ByteView(sealed).first(16)), std::nullopt);  // IV only
  // 40 bytes leave 24 after the IV, one and a half blocks.
  EXPECT_EQ(AesCbcDecryptWithIv(key, ByteView(sealed).first(40)), std::nullopt);  // not whole blocks
  EXPECT_EQ(AesCbcDecryptWithIv(key, {}), std::nullopt);
  Bytes damaged = sealed;
  // One changed bit in the last cipher block scrambles that whole block when decrypted, and the
  // padding sits there.
  damaged.back() ^= 0x01;
  EXPECT_EQ(AesCbcDecryptWithIv(key, damaged), std::nullopt);
  EXPECT_EQ(AesCbcDecryptWithIv(otherKey, sealed), std::nullopt);

  // Wrong sizes throw instead of returning nullopt: AES keys have 16, 24 or 32 bytes and the CBC
  // IV has 16.
  EXPECT_THROW(AesCbcEncrypt(Bytes(15), Bytes(16), message), CryptoError);
  EXPECT_THROW(AesCbcEncrypt(key, Bytes(8), message), CryptoError);
  EXPECT_THROW(AesCbcDecryptWithIv(Bytes(20), sealed), CryptoError);
}

TEST(CryptoBase64, EncodesAndDecodesRfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), ToBytes(plain));
    // For "foo" there is no '=', so find returns npos and substr keeps the whole text.
    std::string unpadded = encoded.substr(0, encoded.find('='));
    EXPECT_EQ(Base64UrlEncode(plain), unpadded);
    EXPECT_EQ(Base64UrlDecode(unpadded), ToBytes(plain));
    // The URL decoder takes complete padding as well as none.
    EXPECT_EQ(Base64UrlDecode(encoded), ToBytes(plain));
  }
  // The bits split into the values 62, 63, 62, 63, the two places where the standard and URL
  // alphabets differ.
  const Bytes highBits = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64Encode(highBits), "+/+/");
  EXPECT_EQ(Base64UrlEncode(highBits), "-_-_");
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy "), ToBytes("foobar"));  // white space is skipped
}

TEST(CryptoBase64, InvalidInputIsRejectedWithoutCrashing) {
  // The standard decoder insists on padding to a multiple of four and on '=' only at the end, and
  // refuses the URL alphabet and non-ASCII bytes.
  for (std::string bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm=v", "====", "Zm9vY", "-_-_", "\xC3\xA9\xC3\xA9"}) {
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
  }
  // Missing padding is fine here but partial or surplus padding is not. A single leftover
  // character, as in "Z" or "Zm9vY", carries 6 bits, too few for a byte.
  for (std::string bad : {"Z", "Zg=", "+/+/", "Zm9v=", "Zg===", "a b", "Zm9vY"}) {
    EXPECT_EQ(Base64UrlDecode(bad), std::nullopt) << bad;
  }
  // Hex needs an even number of digits; upper and lower case may be mixed.
  EXPECT_EQ(FromHex("abc"), std::nullopt);
  EXPECT_EQ(FromHex("zz"), std::nullopt);
  EXPECT_EQ(FromHex("0aFF"), (Bytes{0x0a, 0xff}));
}

TEST(CryptoPkce, ChallengeOfTheRfc7636VerifierMatchesAppendixB) {
  const Bytes octets = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,  125, 216, 173, 187, 186,
                        22,  212, 37,  77,  105, 214, 191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  const std::string verifier = Base64UrlEncode(octets);
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  // The hash runs over the verifier's text, not over the 32 octets it encodes.
  EXPECT_EQ(Base64UrlEncode(Sha256(verifier)), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(CryptoRandom, RandomBytesAndGuidsAreFreshAndWellFormed) {
  EXPECT_EQ(RandomBytes(0).size(), 0u);
  EXPECT_EQ(RandomBytes(32).size(), 32u);
  EXPECT_NE(RandomBytes(32), RandomBytes(32));
  const std::string state = Base64UrlEncode(RandomBytes(32));
  // 32 bytes are 256 bits; at 6 bits per character that takes 43 characters without padding.
  EXPECT_EQ(state.size(), 43u);

  // The fixed 4 is the version digit of a random GUID, and one of 8, 9, a or b marks its variant.
  // The second pattern is the same 32 digits without hyphens.
  const std::regex d("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::regex n("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string guid = NewGuid();
    EXPECT_TRUE(std::regex_match(guid, d)) << guid;
    EXPECT_TRUE(std::regex_match(NewGuid(GuidFormat::N), n));
    seen.insert(guid);
  }
  // The set drops duplicates, so a repeated GUID would make it smaller than 200. Only the
  // hyphenated ones are collected.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(CryptoCompare, FixedTimeEqualsComparesContentAndLength) {
  EXPECT_TRUE(FixedTimeEquals("state-value", "state-value"));
  EXPECT_FALSE(FixedTimeEquals("state-value", "State-value"));
  EXPECT_FALSE(FixedTimeEquals("abc", "abcd"));
  // Default views have a null data pointer and length zero, and must still compare equal.
  EXPECT_TRUE(FixedTimeEquals(std::string_view(), std::string_view()));
}

}  // namespace
}  // namespace engine::crypto
