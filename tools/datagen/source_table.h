// A readable source table of the data set: UTF-8 comma-separated rows; comment and blank lines skipped.
#pragma once
#include "text.h"
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in the data set's sources, reported as "file:line: message" and ending the build step.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

struct SourceRow {
    int line = 0;                     // 1-based line in the source file
    std::vector<std::string> text;    // each field as written, UTF-8, blanks around it trimmed
    std::vector<std::string> cp932;   // the same fields in code page 932, as the program reads them
};

class SourceTable {
public:
    // Reads a UTF-8 file; throws DataError when it cannot be read or holds a character code page 932
    // cannot encode.
    explicit SourceTable(const std::string& path);

    const std::vector<SourceRow>& Rows() const { return rows; }
    const std::string& Path() const { return path; }
    [[noreturn]] void Fail(const SourceRow& row, const std::string& message) const;
    [[noreturn]] void Fail(const std::string& message) const;

    // Throws unless the row has exactly count fields.
    void RequireColumns(const SourceRow& row, size_t count) const;
    // A decimal integer (an optional minus sign and digits only) within [low, high].
    long Number(const SourceRow& row, size_t column, long low, long high) const;
    // The field in code page 932, at most maxBytes long; an empty field only when allowed.
    const std::string& Text(const SourceRow& row, size_t column, size_t maxBytes, bool allowEmpty) const;

private:
    std::string path;
    std::vector<SourceRow> rows;
};
