/* One of four peers that each send 2500 numbered reliable messages to all players and
   check that every other peer's 2500 arrive, each once and in order. "host" creates
   the game, "join" joins it. A peer starts sending once it knows all four players and
   ends once the three others have said that they received everything. */
#include "ember_commands.h"

#define GAME "Flood Game"
#define OTHERS 3
#define MESSAGES 2500
#define DEADLINE_MS 300000

#define NUMBERED 1
#define SENT_ALL 2
#define RECEIVED_ALL 3

static int deadline;
static int me;
static int others[OTHERS];
static int known;
static int next[OTHERS];
static int sentAll;
static int receivedAll;

static void fail(const char* what) { RuntimeError(_ebStrConst(what)); }

static void checkTime(void) {
    if (MilliSecs() - deadline > 0) fail("the flood did not end in time");
}

static int slotOf(int player) {
    int i;
    for (i = 0; i < known; ++i)
        if (others[i] == player) return i;
    fail("a message from a player that never joined");
    return 0;
}

static void send(int type, struct RuntimeString* data) {
    if (!SendNetMsg(type, data, me, 0, 1)) fail("SendNetMsg failed");
}

static int receivedEverything(void) {
    int i;
    for (i = 0; i < OTHERS; ++i)
        if (next[i] != MESSAGES) return 0;
    return 1;
}

/* Handles everything waiting. */
static void drain(void) {
    while (RecvNetMsg()) {
        int type = NetMsgType();
        if (type == 100) {
            if (known == OTHERS) fail("a fifth player");
            others[known++] = NetMsgFrom();
        } else if (type == NUMBERED) {
            int slot = slotOf(NetMsgFrom());
            if (_ebStrToInt(NetMsgData()) != next[slot]) fail("a message lost or out of order");
            if (++next[slot] == MESSAGES) {
                if (receivedEverything()) send(RECEIVED_ALL, _ebStrConst(""));
            }
        } else if (type == SENT_ALL) {
            if (next[slotOf(NetMsgFrom())] != MESSAGES) fail("fewer messages than were sent");
            ++sentAll;
        } else if (type == RECEIVED_ALL) {
            ++receivedAll;
        } else if (type == 101 || type == 102) {
            if (receivedAll < OTHERS && !receivedEverything()) fail("a peer left early");
        }
    }
}

void __MAIN(void) {
    int i;
    deadline = MilliSecs() + DEADLINE_MS;
    if (_ebStrCompare(CommandLine(), _ebStrConst("host")) == 0) {
        if (HostNetGame(_ebStrConst(GAME)) != 2) fail("HostNetGame failed");
    } else {
        while (JoinNetGame(_ebStrConst(GAME), _ebStrConst("127.0.0.1")) != 1) {
            checkTime();
            Delay(50);
        }
    }
    me = CreateNetPlayer(_ebStrConst("flooder"));
    if (!me) fail("CreateNetPlayer failed");

    while (known < OTHERS) {
        checkTime();
        drain();
        Delay(5);
    }
    for (i = 0; i < MESSAGES; ++i) {
        send(NUMBERED, _ebStrFromInt(i));
        if (i % 64 == 0) drain();
    }
    send(SENT_ALL, _ebStrConst(""));
    while (receivedAll < OTHERS || sentAll < OTHERS) {
        checkTime();
        drain();
        Delay(2);
    }
}
