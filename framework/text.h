#pragma once
// Text helpers with the program's conventions: texts are UTF-8, positions
// are 1-based and count characters (not bytes), comparison ignores case.

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// Bytes of a text file's line as text. Valid UTF-8 is taken as it is (a
// byte order mark at the start dropped); anything else is taken as
// Windows-1252, the superset of Latin-1 that older programs and editors
// write, so that no letter of such a line is lost.
std::string DecodeText(std::string_view bytes);
// Number of characters.
int StringLen(const std::string &s);
// count characters from 1-based position start; a count below 0 or a start
// past the end gives what lies in range (possibly the empty text).
std::string StringMid(const std::string &s, int start, int count);
std::string StringMid(const std::string &s, int start);
// 1-based position of find in s at or after start, 0 when absent.
int StringInStr(int start, const std::string &s, const std::string &find);
// The n-th field (1-based) of s split at sep; empty past the last field.
std::string StringNthField(const std::string &s, const std::string &sep, int n);
std::string StringLCase(const std::string &s);
// s on one line: every line break (CR LF, CR, LF, U+2028, U+2029) becomes
// one blank, as a one-line field takes a pasted line.
std::string StringOneLine(const std::string &s);
// 0 when a and b are equal without regard to case, else -1 or 1.
int StringCompare(const std::string &a, const std::string &b);
inline bool StringEquals(const std::string &a, const std::string &b) { return StringCompare(a, b) == 0; }
// The number at the start of s (blanks before it are skipped); 0 for none.
double StringVal(const std::string &s);
// Truncates toward zero and saturates at the 32-bit range; NaN gives 0.
int32_t CvtReal64ToSInt32(double d);
std::string StringStrInt32(int32_t n);

} // namespace fw
