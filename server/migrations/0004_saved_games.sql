-- A saved game is a list of versions. `head` is the version an open hands out; `pending` is a version
-- committed from an older one than the head, kept beside it until an open settles the conflict.
CREATE TABLE saved_games (
    player_id uuid NOT NULL REFERENCES accounts ON DELETE CASCADE,
    name      text NOT NULL,
    head      bigint NOT NULL,
    pending   bigint,
    PRIMARY KEY (player_id, name)
);

CREATE TABLE saved_game_versions (
    player_id     uuid NOT NULL,
    name          text NOT NULL,
    version       bigint NOT NULL,
    base          bigint NOT NULL,
    description   text NOT NULL,
    data          bytea NOT NULL,
    played_millis bigint NOT NULL CHECK (played_millis >= 0),
    saved_at      timestamptz NOT NULL,
    PRIMARY KEY (player_id, name, version),
    FOREIGN KEY (player_id, name) REFERENCES saved_games ON DELETE CASCADE
);
