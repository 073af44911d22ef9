#pragma once
// Search keys: Windows-1252 text with the accents taken off and upper-cased, byte by byte.
//
//   RemoveAcentos("São João")  == "Sao Joao"
//   UpperCase1252("ação")      == "AÇÃO"        (accents stay)
//   MakeSearchKey("São João")  == "SAO JOAO"
//   MakeSearchKey("Ångström")  == "ÅNGSTROM"    (å, æ, ð, ø, þ, š, œ, ž are upper-cased, not stripped)
//   MakeSearchKey("Straße")    == "STRAßE"
// Every function keeps the length and maps each byte by itself; CR, LF and NUL stay.

#include <cstddef>
#include <string>
#include <string_view>

namespace collection {

std::string RemoveAcentos(std::string_view text);
std::string UpperCase1252(std::string_view text);
std::string MakeSearchKey(std::string_view text);
/// MakeSearchKey over bytes[0, n) themselves, for callers that no longer need the text as it
/// was (the article lists make the names' keys in a copy of the names this way).
void MakeSearchKeyInPlace(char* bytes, std::size_t n);

/// The one-byte maps behind the three functions (each maps every byte by itself).
unsigned char RemoveAcentosByte(unsigned char c);
unsigned char UpperCase1252Byte(unsigned char c);
unsigned char SearchKeyByte(unsigned char c);

} // namespace collection
