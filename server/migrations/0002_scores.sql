-- One row per player and leaderboard: the best score, when it was first reached (the earlier report wins
-- a tie) and when the player last reported anything, which bounds how fast the next best may rise.
CREATE TABLE scores (
    leaderboard    text NOT NULL,
    player_id      uuid NOT NULL REFERENCES accounts ON DELETE CASCADE,
    score          bigint NOT NULL CHECK (score >= 0),
    reported_at    timestamptz NOT NULL,
    last_report_at timestamptz NOT NULL,
    PRIMARY KEY (leaderboard, player_id)
);
-- The leaderboard's order: reading the top or counting the rows above a score walks this index only.
CREATE INDEX scores_ranking ON scores (leaderboard, score DESC, reported_at, player_id);
