/*
 * Turns a settings table into an enciphered file image and back. Encoding checks the table, lays
 * it out as a little-endian payload and seals that with XChaCha20-Poly1305, under a key derived
 * from the password and a fresh salt, with the plain header as associated data. Decoding checks
 * the header first, then the password, and only then deciphers and parses. The payload stores no
 * offsets or value tags, so its writer and its parser must change together.
 */
#include "settingsdb/settings_file_format.h"

#include <sodium.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "settingsdb/settings_error.h"

namespace quorvel::settingsdb {

namespace {

// See FORMAT.md beside this file for the layout.
constexpr std::array<std::uint8_t, 8> kMagic{'Q', 'V', 'E', 'D', 'B', 0x0D, 0x0A, 0x1A};
constexpr std::uint16_t kVersion = 1;
// DeriveKeys passes the salt without a length, and BLAKE2b reads exactly 16 bytes, so this size
// cannot change by itself.
constexpr std::size_t kSaltSize = 16;
// 16 bytes is also the shortest subkey that crypto_kdf derives.
constexpr std::size_t kCheckSize = 16;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kHeaderHashSize = 16;

// Header layout: magic 0-7, version 8-9, two zero bytes 10-11, cipher length 12-15, salt 16-31,
// check value 32-47, nonce 48-71, header hash 72-87; the ciphertext starts at 88.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kSaltAt = 16;
constexpr std::size_t kCheckAt = kSaltAt + kSaltSize;
constexpr std::size_t kNonceAt = kCheckAt + kCheckSize;
constexpr std::size_t kHeaderHashAt = kNonceAt + kNonceSize;
constexpr std::size_t kHeaderSize = kHeaderHashAt + kHeaderHashSize;
static_assert(kHeaderSize == 88);

// These constants are part of the file format. With another personalisation, context or check id,
// existing files would fail with kWrongPassword; with another cipher id alone, they would pass the
// password check and fail to decipher.
constexpr char kKdfPersonal[crypto_generichash_blake2b_PERSONALBYTES] = {'Q', 'u', 'o', 'r', 'v', 'e', 'l', 'E',
                                                                         'd', 'b', 'K', 'e', 'y', 0, 0, 0};
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES] = {'Q', 'V', 'E', 'D', 'B', 'K', 'E', 'Y'};
constexpr std::uint64_t kCipherKeyId = 1;
constexpr std::uint64_t kPasswordCheckId = 2;

bool SodiumReady() {
  // sodium_init gives 1 when the library was already set up, so only a negative result is a
  // failure. The static runs it once, even with several threads, and keeps a failure for the life
  // of the process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The cipher key and the password check value, both derived from the password and salt.
struct DerivedKeys {
  std::array<std::uint8_t, kKeySize> cipher{};
  std::array<std::uint8_t, kCheckSize> check{};
  DerivedKeys() = default;
  // Without copies, the destructor's wipe reaches the keys on every return path of the functions
  // that hold them.
  DerivedKeys(const DerivedKeys&) = delete;
  DerivedKeys& operator=(const DerivedKeys&) = delete;
  ~DerivedKeys() {
    sodium_memzero(cipher.data(), cipher.size());
    sodium_memzero(check.data(), check.size());
  }
};

// Hashes password and salt into a master key and draws two subkeys from it by id. The check value
// is stored in the clear, so it has to be a subkey of its own and not a piece of the cipher key.
void DeriveKeys(const GbkString& password, const std::uint8_t* salt, DerivedKeys& keys) {
  std::array<std::uint8_t, crypto_kdf_KEYBYTES> master{};
  crypto_generichash_blake2b_salt_personal(master.data(), master.size(),
                                           reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                                           nullptr, 0, salt, reinterpret_cast<const unsigned char*>(kKdfPersonal));
  crypto_kdf_derive_from_key(keys.cipher.data(), keys.cipher.size(), kCipherKeyId, kKdfContext, master.data());
  crypto_kdf_derive_from_key(keys.check.data(), keys.check.size(), kPasswordCheckId, kKdfContext, master.data());
  sodium_memzero(master.data(), master.size());
}

// Covers bytes 0 to 71, all that precedes the hash. It lets a damaged salt or check value be
// reported as kNotADatabaseFile instead of as a wrong password.
void HashHeader(const std::uint8_t* header, std::uint8_t* hash) {
  crypto_generichash(hash, kHeaderHashSize, header, kHeaderHashAt, nullptr, 0);
}

// Little-endian writing and reading.
template <typename T>
void Put(Bytes& out, T value) {
  using U = std::make_unsigned_t<T>;
  // The unsigned copy makes the shifts plain bit moves: int16 -2 becomes 0xFFFE and is written as
  // FE FF.
  auto bits = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

template <typename T>
T Get(const std::uint8_t* at) {
  using U = std::make_unsigned_t<T>;
  U bits = 0;
  // The inner cast widens the byte before the shift; as a promoted int it could not be shifted by
  // 32 or more. FE FF read as int16 gives 0xFFFE, which is -2 again.
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(at[i]) << (8 * i));
  return static_cast<T>(bits);
}

// The length must fit 32 bits; IsValidSettingsTable refuses longer texts and byte sets before a
// file is encoded.
void PutBlob(Bytes& out, const std::uint8_t* data, std::size_t size) {
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(size));
  out.insert(out.end(), data, data + size);
}

// Writes no type tag: ReadValue takes the type from the field list, so the value must hold its
// field's type.
void PutValue(Bytes& out, const SettingsValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out.push_back(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
          Put(out, std::bit_cast<std::uint32_t>(v));
        } else if constexpr (std::is_same_v<T, double>) {
          Put(out, std::bit_cast<std::uint64_t>(v));
        } else if constexpr (std::is_same_v<T, SettingsDateTime>) {
          Put(out, std::bit_cast<std::uint64_t>(v.days));
        } else if constexpr (std::is_same_v<T, GbkString>) {
          PutBlob(out, reinterpret_cast<const std::uint8_t*>(v.data()), v.size());
        } else if constexpr (std::is_same_v<T, SettingsByteSet>) {
          PutBlob(out, v.data(), v.size());
        } else {
          Put(out, v);
        }
      },
      value);
}

// Reads the payload front to back; every read checks that the bytes are there.
class Reader {
 public:
  // Holds a view, so the pointers that ReadBytes and ReadBlob hand out last only as long as the
  // payload.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  template <typename T>
  bool Read(T& value) {
    if (Left() < sizeof(T)) return false;
    value = Get<T>(bytes_.data() + at_);
    at_ += sizeof(T);
    return true;
  }

  bool ReadBytes(std::size_t size, const std::uint8_t*& data) {
    // Comparing with what is left, instead of adding to at_, cannot overflow, since at_ never
    // passes the end.
    if (Left() < size) return false;
    data = bytes_.data() + at_;
    at_ += size;
    return true;
  }

  bool ReadBlob(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t length = 0;
    // A length beyond the end fails with its four bytes already consumed; the parser gives up at
    // the first false, so nothing reads on from there.
    if (!Read(length) || !ReadBytes(length, data)) return false;
    size = length;
    return true;
  }

  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The counterpart of PutValue: each case must consume exactly the bytes written for that type, or
// every later value is misread.
bool ReadValue(Reader& in, SettingsFieldType type, SettingsValue& value) {
  switch (type) {
    case SettingsFieldType::kByte: {
      std::uint8_t v = 0;
      if (!in.Read(v)) return false;
      value.emplace<std::uint8_t>(v);
      return true;
    }
    case SettingsFieldType::kInt16: {
      std::int16_t v = 0;
      if (!in.Read(v)) return false;
      value.emplace<std::int16_t>(v);
      return true;
    }
    case SettingsFieldType::kInt32: {
      std::int32_t v = 0;
      if (!in.Read(v)) return false;
      value.emplace<std::int32_t>(v);
      return true;
    }
    case SettingsFieldType::kInt64: {
      std::int64_t v = 0;
      if (!in.Read(v)) return false;
      value.emplace<std::int64_t>(v);
      return true;
    }
    case SettingsFieldType::kFloat: {
      std::uint32_t bits = 0;
      if (!in.Read(bits)) return false;
      value.emplace<float>(std::bit_cast<float>(bits));
      return true;
    }
    // Both are stored as the eight bytes of a double's bit pattern; only the field type tells them
    // apart.
    case SettingsFieldType::kDouble:
    case SettingsFieldType::kDateTime: {
      std::uint64_t bits = 0;
      if (!in.Read(bits)) return false;
      if (type == SettingsFieldType::kDouble) {
        value.emplace<double>(std::bit_cast<double>(bits));
      } else {
        value.emplace<SettingsDateTime>(SettingsDateTime{std::bit_cast<double>(bits)});
      }
      return true;
    }
    case SettingsFieldType::kBoolean: {
      std::uint8_t v = 0;
      // PutValue writes only 0 or 1, so another byte is damage.
      if (!in.Read(v) || v > 1) return false;
      value.emplace<bool>(v == 1);
      return true;
    }
    case SettingsFieldType::kText:
    case SettingsFieldType::kByteSet: {
      const std::uint8_t* data = nullptr;
      std::size_t size = 0;
      if (!in.ReadBlob(data, size)) return false;
      if (type == SettingsFieldType::kText) {
        value.emplace<GbkString>(reinterpret_cast<const char*>(data), size);
      } else {
        value.emplace<SettingsByteSet>(data, data + size);
      }
      return true;
    }
  }
  return false;
}

}  // namespace

// The limits are the widths of the payload's counts and lengths. Without them a name of 70000
// bytes would be stored with length 4464 (70000 - 65536), and all after it misread. A table
// without records is valid, one without fields is not.
bool IsValidSettingsTable(const SettingsTable& table) {
  if (table.fields.empty() || table.fields.size() > std::numeric_limits<std::uint16_t>::max()) return false;
  if (table.records.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  for (const SettingsField& field : table.fields) {
    const auto type = static_cast<std::uint8_t>(field.type);
    if (type < 1 || type > kLastSettingsFieldType) return false;
    if (field.name.size() > std::numeric_limits<std::uint16_t>::max()) return false;
  }
  for (const auto& record : table.records) {
    if (record.size() != table.fields.size()) return false;
    for (std::size_t i = 0; i < record.size(); ++i) {
      // Values are written by their own type but read by the field's: an int16 in an int32 field
      // would leave the reader two bytes out of step.
      if (TypeOf(record[i]) != table.fields[i].type) return false;
      const std::size_t size = std::visit(
          [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, GbkString> || std::is_same_v<T, SettingsByteSet>) return v.size();
            return 0;
          },
          record[i]);
      if (size > std::numeric_limits<std::uint32_t>::max()) return false;
    }
  }
  return true;
}

// Expects a table that IsValidSettingsTable accepts, since the casts would cut larger counts
// silently. One int32 field with a two-byte name and one record take 2 + (1 + 2 + 2) + 4 + 4 = 15
// bytes.
Bytes EncodeSettingsPayload(const SettingsTable& table) {
  Bytes out;
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(table.fields.size()));
  for (const SettingsField& field : table.fields) {
    out.push_back(static_cast<std::uint8_t>(field.type));
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(field.name.size()));
    out.insert(out.end(), field.name.begin(), field.name.end());
  }
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(table.records.size()));
  for (const auto& record : table.records) {
    for (const SettingsValue& value : record) PutValue(out, value);
  }
  return out;
}

bool ParseSettingsPayload(std::span<const std::uint8_t> payload, SettingsTable& table) {
  Reader in(payload);
  // Filled in place of `table`, which stays untouched unless the whole payload parses.
  SettingsTable read;
  std::uint16_t fieldCount = 0;
  if (!in.Read(fieldCount) || fieldCount == 0) return false;
  for (std::uint16_t i = 0; i < fieldCount; ++i) {
    std::uint8_t type = 0;
    const std::uint8_t* name = nullptr;
    std::uint16_t nameLength = 0;
    if (!in.Read(type) || type < 1 || type > kLastSettingsFieldType) return false;
    if (!in.Read(nameLength) || !in.ReadBytes(nameLength, name)) return false;
    read.fields.push_back({GbkString(reinterpret_cast<const char*>(name), nameLength), SettingsFieldType{type}});
  }
  std::uint32_t recordCount = 0;
  if (!in.Read(recordCount)) return false;
  // Every value takes at least one byte, so a count beyond the bytes left is damage.
  if (recordCount > in.Left()) return false;
  // Reserving only after the check above keeps a damaged count from asking for room for billions
  // of records.
  read.records.reserve(recordCount);
  for (std::uint32_t r = 0; r < recordCount; ++r) {
    std::vector<SettingsValue> record(fieldCount);
    for (std::uint16_t i = 0; i < fieldCount; ++i) {
      if (!ReadValue(in, read.fields[i].type, record[i])) return false;
    }
    read.records.push_back(std::move(record));
  }
  // Bytes after the last record mean that the counts and the data disagree.
  if (in.Left() != 0) return false;
  table = std::move(read);
  return true;
}

std::optional<Bytes> EncodeSettingsFile(const SettingsTable& table, const GbkString& password) {
  if (!SodiumReady() || !IsValidSettingsTable(table)) return std::nullopt;
  Bytes payload = EncodeSettingsPayload(table);
  // The header's 32-bit length counts the tag too. Taking the tag off the limit avoids a sum that
  // could wrap.
  if (payload.size() > std::numeric_limits<std::uint32_t>::max() - kTagSize) {
    sodium_memzero(payload.data(), payload.size());
    return std::nullopt;
  }

  // The bytes start as zero, which also sets the two after the version that DecodeSettingsFile
  // requires to be 0.
  Bytes file(kHeaderSize + payload.size() + kTagSize);
  std::copy(kMagic.begin(), kMagic.end(), file.begin());
  file[kVersionAt] = kVersion & 0xFF;
  file[kVersionAt + 1] = kVersion >> 8;
  // A 15-byte payload gives 15 + 16 = 31, stored as 1F 00 00 00, in a file of 88 + 31 = 119 bytes.
  const auto cipherLength = static_cast<std::uint32_t>(payload.size() + kTagSize);
  for (std::size_t i = 0; i < 4; ++i) file[kLengthAt + i] = static_cast<std::uint8_t>(cipherLength >> (8 * i));
  // Drawn anew for each write, so that a key and nonce pair is not used for two different
  // payloads.
  randombytes_buf(file.data() + kSaltAt, kSaltSize);
  randombytes_buf(file.data() + kNonceAt, kNonceSize);

  DerivedKeys keys;
  DeriveKeys(password, file.data() + kSaltAt, keys);
  std::copy(keys.check.begin(), keys.check.end(), file.begin() + kCheckAt);
  // The order matters: the hash needs the salt, check value and nonce in place, and the encryption
  // below authenticates all 88 header bytes, the hash included.
  HashHeader(file.data(), file.data() + kHeaderHashAt);

  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + kHeaderSize, &written, payload.data(), payload.size(),
                                             file.data(), kHeaderSize, nullptr, file.data() + kNonceAt,
                                             keys.cipher.data());
  sodium_memzero(payload.data(), payload.size());
  return file;
}

std::int32_t DecodeSettingsFile(std::span<const std::uint8_t> file, const GbkString& password, SettingsTable& table) {
  if (!SodiumReady()) return kFileReadFailed;
  // Comes first because the header reads below rely on these bytes being there.
  if (file.size() < kHeaderSize + kTagSize) return kNotADatabaseFile;
  if (!std::equal(kMagic.begin(), kMagic.end(), file.begin())) return kNotADatabaseFile;
  if (Get<std::uint16_t>(file.data() + kVersionAt) != kVersion) return kNotADatabaseFile;
  if (Get<std::uint16_t>(file.data() + kVersionAt + 2) != 0) return kNotADatabaseFile;
  const std::uint32_t cipherLength = Get<std::uint32_t>(file.data() + kLengthAt);
  // The equality refuses a file cut short or with bytes appended: one of 119 bytes must state 31.
  if (cipherLength < kTagSize || cipherLength != file.size() - kHeaderSize) return kNotADatabaseFile;
  std::array<std::uint8_t, kHeaderHashSize> hash{};
  HashHeader(file.data(), hash.data());
  if (sodium_memcmp(hash.data(), file.data() + kHeaderHashAt, kHeaderHashSize) != 0) return kNotADatabaseFile;

  DerivedKeys keys;
  DeriveKeys(password, file.data() + kSaltAt, keys);
  // The header hash has already matched, so a difference here points to the password and not to
  // damage.
  if (sodium_memcmp(keys.check.data(), file.data() + kCheckAt, kCheckSize) != 0) return kWrongPassword;

  Bytes payload(cipherLength - kTagSize);
  unsigned long long readLength = 0;
  const int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
      payload.data(), &readLength, nullptr, file.data() + kHeaderSize, cipherLength, file.data(), kHeaderSize,
      file.data() + kNonceAt, keys.cipher.data());
  // Parsing starts only if the tag matched; after either failure `table` is as it was, and the
  // plaintext is wiped in both cases.
  const bool parsed = opened == 0 && ParseSettingsPayload(payload, table);
  sodium_memzero(payload.data(), payload.size());
  return parsed ? kSettingsOk : kNotADatabaseFile;
}

}  // namespace quorvel::settingsdb
