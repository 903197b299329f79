// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bestiary tests use the shared test support.

#include "tests/support/TestSupport.h"
