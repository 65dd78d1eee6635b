#pragma once
// The whole game made afresh in one call: every part of the session new (core/base/session.h),
// the options at their defaults, the tables built from formulas built again and the hooks
// installed, as start-up has them before it reads files or draws random numbers. Every
// unit test starts from it.
void session_reset();
