// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bestiary file operations live in FileStore.h; this header keeps the
// older include working.
#include "bestiary/FileStore.h"
