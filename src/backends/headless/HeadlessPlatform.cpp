// The headless window layer is header-only; this unit keeps its vtable in one place.
#include "HeadlessPlatform.h"
