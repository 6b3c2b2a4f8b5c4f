#pragma once

// The 3D style page ("Change Style" of the 3D images) and its logo page.

#include "ui/styles/UIDlg2dStyle.h"
#include "ui/styles/UIDlg3dLogo.h"
