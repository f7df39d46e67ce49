#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::sample_backend {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Account {
  std::int64_t id = 0;
  std::string email;
  std::string passwordHash;
  std::string name;
  bool confirmed = false;
  std::string country;
  std::string analyticsId;
  std::int64_t createdAt = 0;
  // Role names (the staff role opens the production tools).
  std::vector<std::string> roles;
  // The stories version the user has seen, as the client reported it.
  double seenVersion = 0;
  // A picture reference for the profile; empty when none.
  std::string avatar;

  bool HasRole(std::string_view role) const;
};

// What a one-time code is for.
enum class CodePurpose { Registration = 0, Reset = 1 };

enum class CodeCheck {
  Accepted,
  // No code was issued, or it was used already.
  Missing,
  Wrong,
  Expired,
  // Too many wrong tries: the code is gone and a new one must be asked for.
  Exhausted,
};

// What a registration without a code keeps until its code is confirmed: no
// account exists before, so a registration of somebody else's address
// blocks nobody.
struct PendingRegistration {
  std::string passwordHash;
  std::string name;
};

// What became of a refresh token that was presented.
struct SessionUse {
  enum class Kind {
    // Good: it is used up now, and its session goes on with a new token.
    Fresh,
    // No such token.
    Unknown,
    Expired,
    // Used before: somebody replayed it, and its whole session was ended.
    Reused,
  };
  Kind kind = Kind::Unknown;
  std::int64_t accountId = 0;
  // The session (token family); empty for a session of an older version.
  std::string session;
};

// The sample backend's accounts, confirmation codes, sessions and devices in
// one SQLite file (write-ahead log, so a committed change survives the
// process being killed), readable by its owner only. One connection serves
// every thread, one statement at a time. Every method throws StoreError when
// the database fails, naming the file and the cause.
class AccountStore {
 public:
  // The file name of a database that lives in memory only (the test backend's).
  static constexpr std::string_view kInMemory = ":memory:";

  // Opens the database, creating it (mode 0600), or adding the columns a
  // database of an older version lacks.
  explicit AccountStore(const std::filesystem::path& file);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // The new account's id; none when the e-mail (any letter case) is taken.
  std::optional<std::int64_t> CreateAccount(const Account& account);
  std::optional<Account> FindByEmail(std::string_view email);
  std::optional<Account> FindById(std::int64_t id);
  // The account while its session has a refresh token that has not expired.
  std::optional<Account> FindBySession(std::int64_t id, std::string_view session, std::int64_t now);
  void SetConfirmed(std::int64_t id);
  void SetPasswordHash(std::int64_t id, std::string_view hash);
  void SetName(std::int64_t id, std::string_view name);
  void SetCountry(std::int64_t id, std::string_view country);
  void SetAnalyticsId(std::int64_t id, std::string_view analyticsId);
  void SetSeenVersion(std::int64_t id, double version);
  // Adds the role unless the account holds it already.
  void AddRole(std::int64_t id, std::string_view role);
  // With its sessions and devices.
  void DeleteAccount(std::int64_t id);
  std::int64_t CountAccounts();

  // Replaces an earlier code of the same e-mail and purpose; only the code's
  // hash is kept, with the registration that waits for it, if any.
  void PutCode(std::string_view email, CodePurpose purpose, std::string_view code, std::int64_t expiresAt,
               const PendingRegistration& pending = {});
  // The registration waiting for a live registration code of the address.
  std::optional<PendingRegistration> FindPendingRegistration(std::string_view email, std::int64_t now);
  // A wrong code counts a try, and the last allowed wrong try removes the
  // code; an accepted code is removed when `consume` is set.
  CodeCheck CheckCode(std::string_view email, CodePurpose purpose, std::string_view code, std::int64_t now,
                      int maxWrongTries, bool consume);
  bool HasCode(std::string_view email, CodePurpose purpose);

  // Refresh tokens, kept by their hash, each of a session (the family of
  // tokens a sign-in started). A refresh token is good for one use; a used
  // one is kept until it expires, so that its replay is recognised.
  void AddSession(std::string_view tokenHash, std::int64_t accountId, std::string_view session,
                  std::int64_t expiresAt);
  SessionUse UseSession(std::string_view tokenHash, std::int64_t now);
  // Ends the session the refresh token belongs to.
  void EndSessionOf(std::string_view tokenHash);
  void DeleteSessionsOf(std::int64_t accountId);

  // Removes the codes and refresh tokens that expired by `now`; how many rows went.
  std::int64_t SweepExpired(std::int64_t now);

  // The device row's id (the same row again for the same account and device).
  std::int64_t PutDevice(std::int64_t accountId, std::string_view deviceId, std::string_view platform,
                         std::string_view family, std::string_view version);
  // Whether the account registered the device.
  bool HasDevice(std::int64_t accountId, std::string_view deviceId);

 private:
  class Statement;
  using Value = std::variant<std::int64_t, double, std::string_view>;
  void Execute(std::string_view sql);
  void AddMissingColumns();
  [[noreturn]] void Fail(std::string_view what) const;
  void FinalizeStatements();
  // One statement that changes rows, under the lock.
  void Change(std::string_view sql, std::initializer_list<Value> values);
  // The account of the row the condition ("WHERE column = ?") finds.
  std::optional<Account> FindAccount(std::string_view condition, std::initializer_list<Value> keys);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string file_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace velmora::sample_backend
