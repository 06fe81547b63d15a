// List content that uses a feature, as it may.
#include "features/sms.h"
