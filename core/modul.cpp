#include "modul.h"

namespace trimora {

Modul modul;

} // namespace trimora
