// Conversion between UTF-8 and code page 932 (Shift_JIS as Windows uses it), the encoding of names in Record.dat.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A missing converter (iconv without CP932) is reported once on standard error; every conversion then
// fails as for an unconvertible name.

// nullopt if utf8 is not valid UTF-8 or holds a character code page 932 cannot store.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8);

// Decodes what can be decoded; invalid or truncated sequences are dropped. Never throws.
std::string Utf8FromCp932Lossy(std::string_view bytes);

bool IsCp932Encodable(std::string_view utf8);

// Tests only: the iconv name of code page 932 (normally "CP932") for converters opened from now on, which
// is on a thread's first conversion; also forgets that a missing converter was reported. The name must
// outlive those converters.
void SetCp932CharsetForTest(const char* charset);

} // namespace platform
