#pragma once

// Report headers and footers are styled text (core/styles/StyledText.h),
// stored as styled-text XML and read with StyledText::fromXml.
#include "core/styles/StyledText.h"

using StyledRun = StyleRun;
