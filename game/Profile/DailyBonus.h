// SPDX-License-Identifier: MIT
#pragma once
// A 24-hour timer for one time-locked paint colour of one car, beside the car's colour
// list. The first check stores the moment one day ahead at which the colour becomes due;
// every later check reads that same moment, so the day counts from the first check.
//
// Stored keys (numbers in decimal):
//   "LastPlayTime_{car}_{colour}"  string  the due moment, UTC, written in the fixed
//                                          invariant form "MM/dd/yyyy HH:mm:ss" (read
//                                          back in that form or as ISO 8601)
//   "ColorState_{car}_{colour}"    int     read only: 0 means the colour is already open
//   "Car{car}Open"                 any     read only: only its presence counts
// A due-moment text that reads in neither form counts as absent: a new moment is stored
// over it and the replacement is logged.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class DailyBonus : public td::Behaviour {
  TD_TYPE(DailyBonus, td::Behaviour)

 public:
  static constexpr const char* LAST_PLAY_TIME_PREFIX = "LastPlayTime_";
  static constexpr const char* STORED_FORMAT = "MM/dd/yyyy HH:mm:ss";

  static void Register(td::TypeBuilder<DailyBonus>& t);

  int32_t carNum = 0;    // the car's number in the colour list
  int32_t colorNum = 0;  // the colour's index
  td::Ref<td::Component> timer, timer2;  // display fields, carried and not filled here
  int64_t dateNow = 0;   // ticks of the last check
  int64_t dateLate = 0;  // ticks of the due moment (whole seconds, as stored)
  std::string formattedTime;
  bool isWorked = true;  // whether the timer runs for this button

  static std::string LastPlayTimeKey(int32_t carNum, int32_t colorNum);
  static std::string ColorStateKey(int32_t carNum, int32_t colorNum);
  static std::string CarOpenKey(int32_t carNum);

  // Stops the timer when the colour is already open, or when the car is not car 0 and
  // has no "Car{n}Open" key.
  void Awake() override;
  // CheckDailyBonus() when the timer runs.
  void Start() override;

  void CheckDailyBonus();
  // Ticks from now to the due moment; negative once it has passed.
  int64_t GetRemainingTime() const;
  bool IsReached() const { return isWorked; }
  void PlayerBuyedCar();
};

}  // namespace game
