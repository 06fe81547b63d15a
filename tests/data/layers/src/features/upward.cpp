// A feature that reaches up into the list content.
#include "views/ListContent.h"
