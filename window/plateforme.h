// What the window asks of the system: a millisecond tick, waits that keep the
// window alive, sounds played to their end, help documents, message boxes.
#pragma once
#include <QString>
#include <cstdint>

namespace plateforme {

// Milliseconds since an arbitrary origin, monotonic.
int64_t tic();
// Handles the window's events until `ms` milliseconds have passed since `depuis`
// (a tic() value), without spinning a core. Returns at once when the program is
// quitting.
void attendre_depuis(int64_t depuis, int ms);
// Plays a WAV file of the program folder and waits for its end. Returns at once,
// silently, when there is no audio output, the file is missing or sounds are
// turned off by VELUNOR_MUET.
void jouer_son(const char* nom);
// The help document for a name: the named file, or the document of the same
// name ending in .html, .htm, .pdf or .txt; empty when none exists.
QString chemin_aide(const QString& nom);

}  // namespace plateforme
