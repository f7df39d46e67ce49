/*
 * Keeps accounts, one-time codes, refresh tokens and devices in SQLite. The constructor prepares
 * the file, then creates tables, adds lacking columns and makes indexes, in that order. After that
 * a call takes mutex_, borrows a cached prepared statement through Statement, binds its values,
 * steps it and resets it before the lock goes. Change and FindAccount take the lock themselves and
 * it is not recursive, so code that holds it must use Statement directly. Database failures
 * surface as StoreError.
 */
#include "sample_backend/routes/AccountStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>
#include <vector>

#include "engine/core/Crypto.h"
#include "engine/core/Text.h"

namespace velmora::sample_backend {
namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '',
  confirmed INTEGER NOT NULL DEFAULT 0,
  country TEXT NOT NULL DEFAULT '',
  analytics_id TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  roles TEXT NOT NULL DEFAULT '',
  seen_version REAL NOT NULL DEFAULT 0,
  avatar TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS codes (
  email TEXT NOT NULL COLLATE NOCASE,
  purpose INTEGER NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  wrong_tries INTEGER NOT NULL DEFAULT 0,
  pending_hash TEXT NOT NULL DEFAULT '',
  pending_name TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (email, purpose));
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  family TEXT NOT NULL DEFAULT '',
  used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS devices (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  device_id TEXT NOT NULL,
  platform TEXT NOT NULL,
  family TEXT NOT NULL,
  version TEXT NOT NULL,
  UNIQUE (account_id, device_id));
)sql";

// The columns added since the first version of each table, with their
// definitions: a database made before gets them on open.
struct AddedColumn {
  std::string_view table;
  std::string_view name;
  std::string_view definition;
};
// SQLite adds a NOT NULL column only with a default that is not null, because the rows already
// there need a value.
constexpr AddedColumn kAddedColumns[] = {
    {"accounts", "roles", "TEXT NOT NULL DEFAULT ''"},
    {"accounts", "seen_version", "REAL NOT NULL DEFAULT 0"},
    {"accounts", "avatar", "TEXT NOT NULL DEFAULT ''"},
    {"codes", "pending_hash", "TEXT NOT NULL DEFAULT ''"},
    {"codes", "pending_name", "TEXT NOT NULL DEFAULT ''"},
    {"sessions", "family", "TEXT NOT NULL DEFAULT ''"},
    {"sessions", "used", "INTEGER NOT NULL DEFAULT 0"},
};
// After the columns exist.
constexpr std::string_view kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS sessions_by_family ON sessions (family);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id);
)sql";

// The database and its write-ahead files are for the server's owner alone.
constexpr mode_t kFileMode = 0600;

// What the operating system said last, when it said anything.
std::string SystemCause(sqlite3* db) {
  // Zero, from a null connection or when no system call failed, gives an empty suffix that callers
  // can append unchecked.
  const int code = db ? sqlite3_system_errno(db) : 0;
  return code != 0 ? std::string(" (") + std::strerror(code) + ")" : std::string();
}

// Roles are kept as one text, separated by commas.
constexpr std::string_view kRoleSeparator = ",";

std::string CodeHash(std::string_view email, std::string_view code) {
  return engine::crypto::Sha256Hex(engine::text::ToLower(email) + ":" + std::string(code));
}

// Blank pieces are dropped, so the column's default '' reads as no roles.
std::vector<std::string> SplitRoles(std::string_view text) {
  std::vector<std::string> roles;
  for (auto role : engine::text::Split(text, kRoleSeparator)) {
    auto trimmed = engine::text::Trim(role);
    if (!trimmed.empty()) roles.push_back(std::move(trimmed));
  }
  return roles;
}

}  // namespace

// Ignores letter case, so AddRole does not store "Staff" beside "staff".
bool Account::HasRole(std::string_view role) const {
  for (const auto& held : roles) {
    if (engine::text::EqualsIgnoreCase(held, role)) return true;
  }
  return false;
}

// One statement with its bound values; steps under the store's lock. Each
// statement text is prepared once and kept for the next use.
class AccountStore::Statement {
 public:
  // The caller holds the store's lock, except in the store's constructor. Two live Statements must
  // not have the same text: they would share one sqlite3_stmt, and the second would disturb the
  // first one's bindings and position.
  Statement(AccountStore& store, std::string_view sql, std::initializer_list<AccountStore::Value> values)
      : store_(store) {
    // The first use of a text makes a null slot. A failed prepare leaves it null, so the next use
    // tries again.
    auto& cached = store.statements_[std::string(sql)];
    if (!cached && sqlite3_prepare_v3(store.db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &cached, nullptr) != SQLITE_OK) {
      Fail("prepare");
    }
    statement_ = cached;
    // SQLite numbers parameters from 1, while the column readers below count from 0.
    int index = 1;
    for (const auto& value : values) {
      int rc = SQLITE_OK;
      if (auto number = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement_, index, *number);
      } else if (auto real = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(statement_, index, *real);
      } else {
        auto text = std::get<std::string_view>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
        // this constructor.
        rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) Fail("bind");
      ++index;
    }
  }
  ~Statement() {
    // The reset ends the statement's hold on the database and makes the cached statement ready for
    // its next use; clearing the bindings lets go of the copied texts. Finalising is left to the
    // store.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while a row is ready.
  bool Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("step");
    return false;
  }
  // False when a unique constraint refused the change.
  bool StepUnlessConflict() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // Extended result codes are not switched on, so a broken NOT NULL or foreign key rule would
    // arrive here as well. Use this only where uniqueness is the one rule the values can break.
    if (rc == SQLITE_CONSTRAINT) return false;
    Fail("step");
    return false;
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  // The whole value, also past a NUL character.
  std::string Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. A NULL column reads as an empty string.
    auto text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const { store_.Fail(what); }

  AccountStore& store_;
  // Borrowed from the store's cache, which finalises it.
  sqlite3_stmt* statement_ = nullptr;
};

// SQLite's message describes the latest call on the connection, so this has to run before another
// call replaces it.
void AccountStore::Fail(std::string_view what) const {
  throw StoreError("Database " + std::string(what) + " failed on " + file_ + ": " + sqlite3_errmsg(db_) +
                   SystemCause(db_));
}

AccountStore::AccountStore(const std::filesystem::path& file) : file_(file.string()) {
  const bool onDisk = file_ != kInMemory;
  if (onDisk) {
    // The write-ahead files are made beside the database.
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (::access(folder.c_str(), W_OK) != 0) {
      throw StoreError("Cannot use the database " + file_ + ": its folder " + folder.string() +
                       " is not writable: " + std::strerror(errno));
    }
    // Made, or kept, readable by the owner only before SQLite opens it; its
    // write-ahead files take the same mode.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
    // The mode passed to open counts only for a new file; the fchmod below also sets it on one
    // that existed.
    if (fd < 0) {
      throw StoreError("Cannot open the database " + file_ + ": " + std::strerror(errno));
    }
    ::fchmod(fd, kFileMode);
    ::close(fd);
  }
  // NOMUTEX turns off SQLite's own locking of the connection, which makes mutex_ the only thing
  // keeping threads apart. The constructor needs no lock, as no other thread has the object yet.
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message and must be closed. It is
    // null only when memory ran out, and closing null does nothing.
    std::string message = db_ ? sqlite3_errmsg(db_) + SystemCause(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("Cannot open the database " + file_ + ": " + message);
  }
  // Waits up to 5 seconds for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  try {
    // NORMAL synchronisation in WAL mode: a commit survives the process dying
    // at any point; only a power loss may drop the last commits.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    Execute(kSchema);
    AddMissingColumns();
    Execute(kIndexes);
    if (onDisk) {
      // Files left from an earlier run may have another mode. The result is ignored, since either
      // file may be absent.
      for (auto suffix : {"-wal", "-shm"}) ::chmod((file_ + suffix).c_str(), kFileMode);
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so the cleanup is repeated here.
    FinalizeStatements();
    sqlite3_close(db_);
    throw;
  }
}

// Must come before sqlite3_close, which refuses to close a connection that still has prepared
// statements. A null slot of a failed prepare is harmless to finalise.
void AccountStore::FinalizeStatements() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
}

AccountStore::~AccountStore() {
  FinalizeStatements();
  sqlite3_close(db_);
}

// A new database has the columns from kSchema already, so this changes only older ones, and
// running it again does nothing.
void AccountStore::AddMissingColumns() {
  for (const auto& column : kAddedColumns) {
    bool present = false;
    {
      // Column 1 of table_info is the column's name. The enclosing block resets this statement
      // before ALTER TABLE changes the schema.
      Statement columns(*this, "PRAGMA table_info(" + std::string(column.table) + ")", {});
      while (columns.Step()) present = present || columns.Text(1) == column.name;
    }
    if (present) continue;
    // Names and definitions cannot be bound as parameters, so they are joined into the text; they
    // come only from the constants above.
    Execute("ALTER TABLE " + std::string(column.table) + " ADD COLUMN " + std::string(column.name) + " " +
            std::string(column.definition));
  }
}

// Takes the lock, so it must not be called with the lock held. An id that matches no row is not
// reported: the setters below then do nothing.
void AccountStore::Change(std::string_view sql, std::initializer_list<Value> values) {
  std::lock_guard lock(mutex_);
  // The temporary Statement ends with this line, so it is reset while the lock is still held.
  Statement(*this, sql, values).Step();
}

// Runs a text of several statements, without the cache and without taking the lock.
void AccountStore::Execute(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    // SQLite allocated the message, so it is copied and freed before the throw.
    sqlite3_free(error);
    throw StoreError("Database statement failed on " + file_ + ": " + message + SystemCause(db_));
  }
}

// The UNIQUE rule decides whether the address is taken, with no lookup before it, so two
// registrations at once cannot both succeed. Only the five listed columns are written; a country,
// role or other field set in the account is ignored and the column takes its default.
std::optional<std::int64_t> AccountStore::CreateAccount(const Account& account) {
  std::lock_guard lock(mutex_);
  Statement insert(
      *this, "INSERT INTO accounts (email, password_hash, name, confirmed, created_at) VALUES (?, ?, ?, ?, ?)",
      {account.email, account.passwordHash, account.name, std::int64_t{account.confirmed}, account.createdAt});
  if (!insert.StepUnlessConflict()) return std::nullopt;
  // Belongs to the connection, not the statement, so it is read under the same lock, before
  // another insert can change it.
  return sqlite3_last_insert_rowid(db_);
}

namespace {
// The order must match the column numbers in FindAccount.
constexpr std::string_view kAccountColumns =
    "SELECT id, email, password_hash, name, confirmed, country, analytics_id, created_at, roles, seen_version, avatar "
    "FROM accounts ";
}

// The condition becomes part of the SQL and of the cache key, so it must be fixed text, with what
// varies passed in keys.
std::optional<Account> AccountStore::FindAccount(std::string_view condition, std::initializer_list<Value> keys) {
  std::lock_guard lock(mutex_);
  Statement select(*this, std::string(kAccountColumns) + std::string(condition), keys);
  if (!select.Step()) return std::nullopt;
  return Account{select.Int(0),      select.Text(1), select.Text(2), select.Text(3),
                 select.Int(4) != 0, select.Text(5), select.Text(6), select.Int(7),
                 SplitRoles(select.Text(8)), select.Real(9), select.Text(10)};
}

std::optional<Account> AccountStore::FindByEmail(std::string_view email) {
  return FindAccount("WHERE email = ?", {email});
}

std::optional<Account> AccountStore::FindById(std::int64_t id) { return FindAccount("WHERE id = ?", {id}); }

// Used refresh tokens count too, as their rows stay until they expire or the session ends. Ending
// a session deletes its rows, which makes this find nothing at once. A token that expires at 1000
// no longer counts when now is 1000.
std::optional<Account> AccountStore::FindBySession(std::int64_t id, std::string_view session, std::int64_t now) {
  return FindAccount(
      "WHERE id = ? AND EXISTS (SELECT 1 FROM sessions WHERE family = ? AND account_id = accounts.id AND "
      "expires_at > ?)",
      {id, session, now});
}

void AccountStore::SetConfirmed(std::int64_t id) { Change("UPDATE accounts SET confirmed = 1 WHERE id = ?", {id}); }

void AccountStore::SetPasswordHash(std::int64_t id, std::string_view hash) {
  Change("UPDATE accounts SET password_hash = ? WHERE id = ?", {hash, id});
}

void AccountStore::SetName(std::int64_t id, std::string_view name) {
  Change("UPDATE accounts SET name = ? WHERE id = ?", {name, id});
}

void AccountStore::SetCountry(std::int64_t id, std::string_view country) {
  Change("UPDATE accounts SET country = ? WHERE id = ?", {country, id});
}

void AccountStore::SetAnalyticsId(std::int64_t id, std::string_view analyticsId) {
  Change("UPDATE accounts SET analytics_id = ? WHERE id = ?", {analyticsId, id});
}

void AccountStore::SetSeenVersion(std::int64_t id, double version) {
  Change("UPDATE accounts SET seen_version = ? WHERE id = ?", {version, id});
}

// An unknown id or a role already held changes nothing. Adding "editor" to "staff" stores
// "staff,editor", so a role name must not contain a comma.
void AccountStore::AddRole(std::int64_t id, std::string_view role) {
  auto account = FindById(id);
  if (!account || account->HasRole(role)) return;
  auto roles = account->roles;
  roles.emplace_back(role);
  Change("UPDATE accounts SET roles = ? WHERE id = ?", {engine::text::Join(roles, kRoleSeparator), id});
}

// Codes are kept by address and do not refer to the account, so the cascade leaves them.
void AccountStore::DeleteAccount(std::int64_t id) { Change("DELETE FROM accounts WHERE id = ?", {id}); }

std::int64_t AccountStore::CountAccounts() {
  std::lock_guard lock(mutex_);
  Statement count(*this, "SELECT COUNT(*) FROM accounts", {});
  // COUNT yields a row even for an empty table, so the result of Step needs no check.
  count.Step();
  return count.Int(0);
}

// The replaced row takes its wrong tries and its pending registration with it: the new code starts
// at 0 tries and keeps only what is passed here.
void AccountStore::PutCode(std::string_view email, CodePurpose purpose, std::string_view code, std::int64_t expiresAt,
                           const PendingRegistration& pending) {
  std::lock_guard lock(mutex_);
  Statement(*this,
            "INSERT OR REPLACE INTO codes (email, purpose, code_hash, expires_at, wrong_tries, pending_hash, "
            "pending_name) VALUES (?, ?, ?, ?, 0, ?, ?)",
            {email, static_cast<std::int64_t>(purpose), CodeHash(email, code), expiresAt, pending.passwordHash,
             pending.name})
      .Step();
}

// An empty pending_hash marks a code issued without a waiting registration. The data shares the
// code's row, so it must be read before CheckCode consumes the code.
std::optional<PendingRegistration> AccountStore::FindPendingRegistration(std::string_view email, std::int64_t now) {
  std::lock_guard lock(mutex_);
  Statement select(*this,
                   "SELECT pending_hash, pending_name FROM codes WHERE email = ? AND purpose = ? AND expires_at > ? "
                   "AND pending_hash <> ''",
                   {email, static_cast<std::int64_t>(CodePurpose::Registration), now});
  if (!select.Step()) return std::nullopt;
  return PendingRegistration{select.Text(0), select.Text(1)};
}

// Reading, comparing and counting happen under one lock, so parallel guesses are each counted.
CodeCheck AccountStore::CheckCode(std::string_view email, CodePurpose purpose, std::string_view code, std::int64_t now,
                                  int maxWrongTries, bool consume) {
  std::lock_guard lock(mutex_);
  auto key = static_cast<std::int64_t>(purpose);
  Statement select(*this, "SELECT code_hash, expires_at, wrong_tries FROM codes WHERE email = ? AND purpose = ?",
                   {email, key});
  if (!select.Step()) return CodeCheck::Missing;
  auto hash = select.Text(0);
  auto expiresAt = select.Int(1);
  auto wrongTries = select.Int(2);
  auto remove = [&] { Statement(*this, "DELETE FROM codes WHERE email = ? AND purpose = ?", {email, key}).Step(); };
  // Comes before the comparison, so even the right code is refused from the second it expires.
  if (now >= expiresAt) {
    remove();
    return CodeCheck::Expired;
  }
  // The comparison takes the same time wherever the hashes differ, so timing does not tell how
  // much matched.
  if (!engine::crypto::FixedTimeEquals(hash, CodeHash(email, code))) {
    // With a limit of 5, wrong tries one to four find counts 0 to 3 and answer Wrong; the fifth
    // finds 4, and 4 + 1 reaches the limit, so the code is removed.
    if (wrongTries + 1 >= maxWrongTries) {
      remove();
      return CodeCheck::Exhausted;
    }
    Statement(*this, "UPDATE codes SET wrong_tries = wrong_tries + 1 WHERE email = ? AND purpose = ?", {email, key})
        .Step();
    return CodeCheck::Wrong;
  }
  // Without consume the code stays and can be checked again; its count of wrong tries is not
  // reset.
  if (consume) remove();
  return CodeCheck::Accepted;
}

// Ignores the expiry: an expired code counts until CheckCode or SweepExpired removes it.
bool AccountStore::HasCode(std::string_view email, CodePurpose purpose) {
  std::lock_guard lock(mutex_);
  Statement select(*this, "SELECT 1 FROM codes WHERE email = ? AND purpose = ?",
                   {email, static_cast<std::int64_t>(purpose)});
  return select.Step();
}

// Passing the session of a used token continues that session; a new name starts another. A token
// hash already stored, or an account that no longer exists, throws.
void AccountStore::AddSession(std::string_view tokenHash, std::int64_t accountId, std::string_view session,
                              std::int64_t expiresAt) {
  Change("INSERT INTO sessions (token_hash, account_id, expires_at, family, used) VALUES (?, ?, ?, ?, 0)",
         {tokenHash, accountId, expiresAt, session});
}

// The lookup and the marking share one lock, so of two requests with the same token just one gets
// Fresh and the other gets Reused. An unknown token returns the default kind.
SessionUse AccountStore::UseSession(std::string_view tokenHash, std::int64_t now) {
  std::lock_guard lock(mutex_);
  SessionUse use;
  bool used = false;
  std::int64_t expiresAt = 0;
  {
    Statement select(*this, "SELECT account_id, family, used, expires_at FROM sessions WHERE token_hash = ?",
                     {tokenHash});
    if (!select.Step()) return use;
    use.accountId = select.Int(0);
    use.session = select.Text(1);
    used = select.Int(2) != 0;
    expiresAt = select.Int(3);
  }
  // Tested before used, so replaying an expired token removes only its own row and leaves the rest
  // of the session alone.
  if (now >= expiresAt) {
    Statement(*this, "DELETE FROM sessions WHERE token_hash = ?", {tokenHash}).Step();
    use.kind = SessionUse::Kind::Expired;
  } else if (used) {
    // A replayed token: whoever holds the tokens issued from it loses them too.
    if (use.session.empty()) {
      // Sessions without a family all share the empty name, so deleting by family would end those
      // of other accounts too.
      Statement(*this, "DELETE FROM sessions WHERE token_hash = ?", {tokenHash}).Step();
    } else {
      Statement(*this, "DELETE FROM sessions WHERE family = ?", {std::string_view(use.session)}).Step();
    }
    use.kind = SessionUse::Kind::Reused;
  } else {
    Statement(*this, "UPDATE sessions SET used = 1 WHERE token_hash = ?", {tokenHash}).Step();
    use.kind = SessionUse::Kind::Fresh;
  }
  return use;
}

// The first condition covers a token without a family. For an unknown token the subquery gives
// NULL, which equals nothing, so no row goes.
void AccountStore::EndSessionOf(std::string_view tokenHash) {
  Change(
      "DELETE FROM sessions WHERE token_hash = ? OR (family <> '' AND family = "
      "(SELECT family FROM sessions WHERE token_hash = ?))",
      {tokenHash, tokenHash});
}

void AccountStore::DeleteSessionsOf(std::int64_t accountId) {
  Change("DELETE FROM sessions WHERE account_id = ?", {accountId});
}

std::int64_t AccountStore::SweepExpired(std::int64_t now) {
  std::lock_guard lock(mutex_);
  Statement(*this, "DELETE FROM codes WHERE expires_at <= ?", {now}).Step();
  // Read before the next delete, because sqlite3_changes reports only the latest one.
  auto removed = static_cast<std::int64_t>(sqlite3_changes(db_));
  Statement(*this, "DELETE FROM sessions WHERE expires_at <= ?", {now}).Step();
  return removed + sqlite3_changes(db_);
}

// The conflict clause updates the row in place, so a device registered again keeps its id;
// replacing the row would give it a new one.
std::int64_t AccountStore::PutDevice(std::int64_t accountId, std::string_view deviceId, std::string_view platform,
                                     std::string_view family, std::string_view version) {
  std::lock_guard lock(mutex_);
  Statement upsert(*this,
                   "INSERT INTO devices (account_id, device_id, platform, family, version) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (account_id, device_id) DO UPDATE SET platform = excluded.platform, "
                   "family = excluded.family, version = excluded.version RETURNING id",
                   {accountId, deviceId, platform, family, version});
  upsert.Step();
  auto id = upsert.Int(0);
  // Runs the statement to its end, where the change is committed, so that a failure there throws
  // instead of being lost in the destructor's reset.
  while (upsert.Step()) {
  }
  return id;
}

// The same device id registered by another account does not count.
bool AccountStore::HasDevice(std::int64_t accountId, std::string_view deviceId) {
  std::lock_guard lock(mutex_);
  Statement select(*this, "SELECT 1 FROM devices WHERE account_id = ? AND device_id = ?", {accountId, deviceId});
  return select.Step();
}

}  // namespace velmora::sample_backend
