// CSV field quoting and line formatting.
#include "export/CsvWriter.h"

std::string CsvField(std::string_view field, char separator) {
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(field);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '"')
            quoted += '"';
        // A line feed inside a field ends its line as every line of the file ends.
        if (c == '\n' && (i == 0 || field[i - 1] != '\r'))
            quoted += '\r';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += CsvField(fields[i], separator);
    }
    line += "\r\n";
    return line;
}
