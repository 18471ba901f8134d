// SPDX-License-Identifier: MIT
// Compiled by the test suite, not linked: registering a component type that forgot its
// TD_TYPE must fail to compile (with DECLARE_TYPE defined, the same type compiles).

#include "engine/core/Behaviour.h"

namespace td::test {

class Base : public Behaviour {
  TD_TYPE(Base, Behaviour)

 public:
  static void Register(TypeBuilder<Base>&) {}
};

class Forgetful : public Base {
#ifdef DECLARE_TYPE
  TD_TYPE(Forgetful, Base)
#endif

 public:
  static void Register(TypeBuilder<Forgetful>&) {}
};

void RegisterBoth() {
  RegisterType<Base>();
  RegisterType<Forgetful>();
}

}  // namespace td::test
