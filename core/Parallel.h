// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Work spread over the machine's cores, for the few passes over a whole
// large file whose parts do not depend on each other.
//
// RunInParallel(count, task) calls task(0) .. task(count - 1), each exactly
// once, on a small pool of threads that lives as long as the program, the
// calling thread taking its share; it returns when every call has returned.
// Should tasks throw, the first exception is rethrown after all have ended.
// A call from inside a task runs its tasks on the calling thread alone. The
// order of the calls is not defined:
//   std::vector<std::size_t> sums(ParallelWidth());
//   RunInParallel(sums.size(), [&](std::size_t k) { sums[k] = Sum(Part(bytes, k)); });

#include <cstddef>
#include <functional>

namespace velmar {

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

// The threads that may run tasks at once, the caller included.
std::size_t ParallelWidth();

} // namespace velmar
