// The page's TypeScript, its tests and its benchmark, by ESLint's and
// typescript-eslint's recommended rules; prettier holds the layout.
import js from '@eslint/js';
import tseslint from 'typescript-eslint';

export default tseslint.config(
    { ignores: ['node_modules/**'] },
    js.configs.recommended,
    ...tseslint.configs.recommended,
);
