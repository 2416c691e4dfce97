#include "match/events/s4at_event_runner.h"

#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/events/s4at_event_operations.h"
#include "match/events/task_s4at.h"
#include "match/motion/motion_data.h"

float phaseRate = kPhaseRateUnit;
int32_t phaseRateFrames = 0;

namespace {

// The plain form whose walk ends with 0 after the operation.
bool IsTerminalOpcode(uint8_t opcode) {
  switch (opcode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 48:
    case 50:
    case 51:
    case 52:
    case 55:
    case 88:
    case 89:
    case 90:
    case 110:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t TaskS4AT::RunS4atEvents(int32_t length, const uint8_t* stream, const uint8_t* lengthTable,
                                int32_t filterOpcode, int32_t allRecords) {
  eventTarget = nullptr;
  if (stream == nullptr || lengthTable == nullptr) return 1;
  const uint8_t* p = stream;
  int32_t left = length;
  // The walk reads no byte it has not been given: nothing of an empty stream,
  // and no record that runs past the end.
  while (left > 0) {
    const uint8_t opcode = p[0];
    const uint32_t recordLength = lengthTable[opcode];
    if (recordLength == 0) return 1;
    if (recordLength > uint32_t(left)) return 1;
    const EventRecord record(p, recordLength);
    if (filterOpcode == -1 || filterOpcode == opcode) {
      OnEventRecord(record);
      const S4atEventHook* hook = opcode < kS4atHookCount ? &S4atEventHookTable[opcode] : nullptr;
      // An entry is in use when both its words are set (and it has a function).
      if (hook != nullptr && hook->hookWordA != 0 && hook->hookWordB != 0 && hook->hookFunction != nullptr) {
        S4atHookContext context;
        S4atHookContext* contextArgument = nullptr;
        if (actor != nullptr) {
          InitS4atHookContext(&context);
          if (const Vector4* position = actor->positionSource) {
            for (int i = 0; i < 4; ++i) context.contextPosition[i] = (*position)[i];
          }
          contextArgument = &context;
        }
        if (hook->hookFunction(this, record, contextArgument) == 0) return 0;
      } else if (IsS4atEventAllowed(opcode) != 0 && opcode < kS4atHookCount) {
        switch (opcode) {
          // Terminal plain form (IsTerminalOpcode).
          case 1:
            OnEvent1(record);
            break;
          case 2:
            OnEvent2(record);
            break;
          case 3:
            OnEvent3(record);
            break;
          case 4:
            OnEvent4(record);
            break;
          case 5:
            OnEvent5(record);
            break;
          case 10:
            OnEvent10(record);
            break;
          case 48:
            OnEvent48(record);
            break;
          case 50:
            OnEvent50(record);
            break;
          case 51:
            OnEvent51(record);
            break;
          case 52:
            OnEvent52(record);
            break;
          case 55:
            OnEvent55(record);
            break;
          case 88:
            OnEvent88(record);
            break;
          case 89:
            OnEvent89(record);
            break;
          case 90:
            OnEvent90(record);
            break;
          case 110:
            OnEvent110(record);
            break;
          case 49:
            OnEvent49(character, record.w(1));
            return 0;
          case 54:
            return OnEvent54(record);
          // Character form.
          case 42:
            OnEvent42(character, record);
            break;
          case 43:
            OnEvent43(character, record);
            break;
          case 44:
            OnEvent44(character, record);
            break;
          case 45:
            OnEvent45(character, record);
            break;
          case 46:
            OnEvent44(character, record);
            break;
          case 62:
            OnEvent62(character, record);
            break;
          case 63:
            OnEvent63(character, record);
            break;
          case 66:
            OnEvent66(character, record);
            break;
          case 67:
            OnEvent67(character, record);
            break;
          case 68:
            OnEvent68(character, record);
            break;
          case 74:
            OnEvent67(character, record);
            break;
          case 75:
            OnEvent75(character, record);
            break;
          case 105:
            OnEvent105(character, record);
            break;
          case 120:
            OnEvent120(character, record);
            break;
          case 121:
            OnEvent121(character, record);
            break;
          case 125:
            OnEvent125(character, record);
            break;
          case 126:
            OnEvent126(character, record);
            break;
          case 137:
            OnEvent137(character, record);
            break;
          case 179:
            OnEvent179(character, record);
            break;
          case 229:
            OnEvent67(character, record);
            break;
          // Actor form.
          case 96:
            OnEvent96(actor, record);
            break;
          case 97:
            OnEvent97(actor, record);
            break;
          case 98:
            OnEvent98(actor, record);
            break;
          case 99:
            OnEvent99(actor, record);
            break;
          case 100:
            OnEvent100(actor, record);
            break;
          case 101:
            OnEvent101(actor, record);
            break;
          case 102:
            OnEvent102(actor, record);
            break;
          case 103:
            OnEvent103(actor, record);
            break;
          case 134:
            OnEvent134(actor, record);
            break;
          case 138:
            OnEvent138(actor, record);
            break;
          case 173:
            OnEvent173(actor, record);
            break;
          // No actor given.
          case 156:
            OnEvent156(nullptr, record);
            break;
          case 157:
            OnEvent157(nullptr, record);
            break;
          // Byte forms.
          case 139:
            OnEvent139(character, record[1], record[2], record[3]);
            break;
          case 140:
            OnEvent140(character, record[1]);
            break;
          // The motion pace, set here.
          case 14:
            phaseRate = float(record[1]) * kFixedStep;
            phaseRateFrames = record[2];
            break;
          // Plain form.
          case 0:
            OnEvent0(record);
            break;
          case 7:
            OnEvent7(record);
            break;
          case 8:
            OnEvent8(record);
            break;
          case 13:
            OnEvent13(record);
            break;
          case 15:
            OnEvent15(record);
            break;
          case 16:
            OnEvent16(record);
            break;
          case 18:
            OnEvent18(record);
            break;
          case 21:
            OnEvent21(record);
            break;
          case 23:
            OnEvent23(record);
            break;
          case 26:
            OnEvent26(record);
            break;
          case 27:
            OnEvent27(record);
            break;
          case 32:
            OnEvent32(record);
            break;
          case 33:
            OnEvent33(record);
            break;
          case 34:
            OnEvent34(record);
            break;
          case 35:
            OnEvent35(record);
            break;
          case 36:
            OnEvent36(record);
            break;
          case 40:
            OnEvent40(record);
            break;
          case 41:
            OnEvent41(record);
            break;
          case 53:
            OnEvent53(record);
            break;
          case 56:
            OnEvent56(record);
            break;
          case 57:
            OnEvent57(record);
            break;
          case 58:
            OnEvent58(record);
            break;
          case 65:
            OnEvent65(record);
            break;
          case 69:
            OnEvent69(record);
            break;
          case 70:
            OnEvent70(record);
            break;
          case 71:
            OnEvent71(record);
            break;
          case 76:
            OnEvent76(record);
            break;
          case 78:
            OnEvent78(record);
            break;
          case 79:
            OnEvent79(record);
            break;
          case 80:
            OnEvent80(record);
            break;
          case 81:
            OnEvent81(record);
            break;
          case 82:
            OnEvent82(record);
            break;
          case 84:
            OnEvent84(record);
            break;
          case 86:
            OnEvent86(record);
            break;
          case 87:
            OnEvent87(record);
            break;
          case 92:
            OnEvent92(record);
            break;
          case 94:
            OnEvent94(record);
            break;
          case 95:
            OnEvent95(record);
            break;
          case 107:
            OnEvent107(record);
            break;
          case 108:
            OnEvent108(record);
            break;
          case 109:
            OnEvent109(record);
            break;
          case 111:
            OnEvent111(record);
            break;
          case 114:
            OnEvent114(record);
            break;
          case 117:
            OnEvent117(record);
            break;
          case 118:
            OnEvent118(record);
            break;
          case 122:
            OnEvent122(record);
            break;
          case 124:
            OnEvent124(record);
            break;
          case 141:
            OnEvent141(record);
            break;
          case 142:
            OnEvent142(record);
            break;
          case 143:
            OnEvent143(record);
            break;
          case 148:
            OnEvent148(record);
            break;
          case 149:
            OnEvent149(record);
            break;
          case 150:
            OnEvent150(record);
            break;
          case 151:
            OnEvent151(record);
            break;
          case 153:
            OnEvent153(record);
            break;
          case 154:
            OnEvent154(record);
            break;
          case 155:
            OnEvent155(record);
            break;
          case 162:
            OnEvent162(record);
            break;
          case 166:
            OnEvent166(record);
            break;
          case 167:
            OnEvent167(record);
            break;
          case 171:
            OnEvent171(record);
            break;
          case 180:
            OnEvent180(record);
            break;
          case 181:
            OnEvent181(record);
            break;
          case 182:
            OnEvent182(record);
            break;
          case 183:
            OnEvent183(record);
            break;
          case 184:
            OnEvent184(record);
            break;
          case 185:
            OnEvent185(record);
            break;
          case 186:
            OnEvent186(record);
            break;
          case 187:
            OnEvent187(record);
            break;
          case 188:
            OnEvent188(record);
            break;
          case 189:
            OnEvent189(record);
            break;
          case 190:
            OnEvent190(record);
            break;
          case 191:
            OnEvent191(record);
            break;
          case 192:
            OnEvent192(record);
            break;
          case 193:
            OnEvent193(record);
            break;
          case 224:
            OnEvent224(record);
            break;
          case 225:
            OnEvent225(record);
            break;
          case 227:
            OnEvent227(record);
            break;
          case 228:
            OnEvent228(record);
            break;
          // Every other opcode below 230 has no operation.
          default:
            break;
        }
        if (IsTerminalOpcode(opcode)) return 0;
      }
    }
    p += recordLength;
    left -= int32_t(recordLength);
    if (allRecords == 0) return 1;
  }
  return 1;
}
