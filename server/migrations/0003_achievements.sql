CREATE TABLE achievements (
    player_id      uuid NOT NULL REFERENCES accounts ON DELETE CASCADE,
    achievement_id text NOT NULL,
    unlocked       boolean NOT NULL DEFAULT false,
    steps          bigint NOT NULL DEFAULT 0 CHECK (steps >= 0),
    PRIMARY KEY (player_id, achievement_id)
);
