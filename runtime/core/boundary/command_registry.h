#pragma once
#include "core/command_registry.h"
