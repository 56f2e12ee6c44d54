### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = start
etapa-diagnostico = diagnosis
etapa-reparo = repair
etapa-validacao = validation
etapa-fim = end
etapa-extracao = extraction

## Conferência do original

erro-nao-encontrado = file not found: { $caminho }
erro-nao-e-arquivo = not a file: { $caminho }
erro-leitura = read error: { $erro }
erro-original-mudou = the original changed during the work (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Repaired
