#pragma once
#include "platform/linux/SystemThing.h"
