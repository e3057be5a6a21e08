#pragma once

// The compiler hosts: one name per line, at least one of them. The intro
// quotes the compiler count planned earlier, when there is one. The screen
// is the kit's host-list screen made with Spec().

#include <string>

#include "wizard/common/data_store.h"
#include "wizard/utils/hostListScreen.h"

namespace ondra::wizard::screens::compilers {

// The intro for the planned counts received: the count of the way of sizing
// taken last ("compilerCalculation"), else the recommended one when stored,
// else the planned one; 0 or less gives the optional intro.
std::string Intro(const DataStore& received);

// The screen's spec: "compiler_hosts", asked with the counts.
HostListSpec Spec();

}  // namespace ondra::wizard::screens::compilers
