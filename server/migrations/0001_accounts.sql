-- Device accounts. A token is shown once, at creation or redemption, and only its SHA-256 is kept.
CREATE TABLE accounts (
    player_id    uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    display_name text NOT NULL,
    created_at   timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE account_tokens (
    token_hash text PRIMARY KEY CHECK (token_hash ~ '^[0-9a-f]{64}$'),
    player_id  uuid NOT NULL REFERENCES accounts ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX account_tokens_player ON account_tokens (player_id);

-- One-use codes that sign a second device in to an account; kept hashed like tokens.
CREATE TABLE transfer_codes (
    code_hash   text PRIMARY KEY CHECK (code_hash ~ '^[0-9a-f]{64}$'),
    player_id   uuid NOT NULL REFERENCES accounts ON DELETE CASCADE,
    expires_at  timestamptz NOT NULL,
    redeemed_at timestamptz
);
