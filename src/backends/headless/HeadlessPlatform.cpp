// The headless window layer lives in its header; its destructor is defined here, out of line, so
// that its vtable is emitted in this one unit rather than in every user's.
#include "HeadlessPlatform.h"

namespace zerpo {

HeadlessPlatform::~HeadlessPlatform() = default;

}  // namespace zerpo
