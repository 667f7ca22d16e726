// One prepared SQLite statement of the memory's database: its texts and numbers are bound as
// parameters, never pasted into the SQL; a failure is told by its owner's `Fail`, which throws.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lexorin {

template <class Owner, void (Owner::*Fail)(std::string_view) const>
class SqliteStatement {
  public:
    SqliteStatement(const Owner& owner, sqlite3_stmt* statement)
        : owner_(owner), statement_(statement) {}
    SqliteStatement(SqliteStatement&& other) noexcept
        : owner_(other.owner_), statement_(std::exchange(other.statement_, nullptr)) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() { sqlite3_finalize(statement_); }

    SqliteStatement& bind(int index, std::string_view text) {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    SqliteStatement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    SqliteStatement& bindBlob(int index, const std::optional<std::string>& bytes) {
        if (!bytes)
            check(sqlite3_bind_null(statement_, index));
        else
            check(sqlite3_bind_blob(statement_, index, bytes->data(),
                                    static_cast<int>(bytes->size()), SQLITE_TRANSIENT));
        return *this;
    }
    /// True while there is a row.
    bool step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        // A failed step leaves the statement unusable until it is reset, and a cached one is
        // bound again at its next use: reset once the message has been taken.
        try {
            fail("read");
        } catch (...) {
            sqlite3_reset(statement_);
            throw;
        }
    }
    /// Steps through every row, then makes the statement ready to run again.
    void run() {
        while (step()) {
        }
        reset();
    }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return bytes ? std::string(bytes,
                                   static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

  private:
    [[noreturn]] void fail(std::string_view doing) const {
        (owner_.*Fail)(doing);
        std::abort();  // Fail throws
    }
    void check(int result) const {
        if (result != SQLITE_OK)
            fail("use");
    }
    const Owner& owner_;
    sqlite3_stmt* statement_;
};

}  // namespace lexorin
