// Text helpers of Sembrit: the scripts are Windows-1252 bytes with CR LF lines;
// inside the installer every text is UTF-8.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sembrit {

std::string depuis_1252(std::string_view octets);
// Characters that Windows-1252 cannot hold become "?".
std::string vers_1252(std::string_view utf8);

// Letter case ignored for ASCII and for the accented letters of Windows-1252.
std::string minuscules(std::string_view texte);
bool egal_sans_casse(std::string_view a, std::string_view b);
bool commence_sans_casse(std::string_view texte, std::string_view debut);

// Decimal, or hexadecimal after "$", as the scripts write integers; false when
// the text is not such a number or does not fit 32 bits.
bool lire_entier(std::string_view texte, int32_t& valeur);
// Unsigned hexadecimal without prefix (the [Files] fields).
bool lire_hexa(std::string_view texte, uint32_t& valeur);

// "%s" and "%d" of the messages, filled in order with the given texts; "%%"
// is a percent sign; anything else after "%" stays as written.
std::string formater(std::string_view modele, std::initializer_list<std::string> valeurs);

}  // namespace sembrit
